#pragma once
// The interface the demo world shows in the world itself: the city's ground markers, a site's cost panel,
// the key reveal, and the bubbles over the sign post and the hero.
namespace Demo {

// Once the level is loaded: prints the markers standing, then each site's cost panel as the site starts and
// the key reveal display as a chest shows its key.
void WatchWorldInterface();

// Once the hero walks the level: the markers standing after the constructions, a cost panel making room for
// a visitor in its payment zone, and the sign post's and the hero's bubbles.
void RunWorldInterface(float frameTime);

}  // namespace Demo
