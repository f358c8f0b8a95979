// Keeps the game library non-empty while its folders fill up.
namespace Game {
int GameLayerAnchor = 0;
}
