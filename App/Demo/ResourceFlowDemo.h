#pragma once
// The resource flow part of the demo: a stand-in hero harvests a tree and a rock, collects what drops, walks
// into a construction site's payment zone and pays it, with each moment printed.
class PlayerCity;

namespace Demo {

void RunResourceFlow(PlayerCity& city, float frameTime);

}  // namespace Demo
