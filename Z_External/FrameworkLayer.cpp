// Keeps the framework library non-empty while its folders fill up.
namespace Quorvel {
int FrameworkLayerAnchor = 0;
}
