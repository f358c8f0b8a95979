/*
 * Defines one global integer that starts at zero.
 */
namespace Engine {
int EngineAnchor = 0;
}
