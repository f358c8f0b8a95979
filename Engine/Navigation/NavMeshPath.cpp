/*
 * Resets a path to the empty, invalid state it starts in.
 */
#include "Engine/Navigation/NavMeshPath.h"

namespace Engine {

void NavMeshPath::ClearCorners() {
    cornerList.clear();
    polys.clear();
    meshVersion = 0;
    pathStatus = NavMeshPathStatus::PathInvalid;
}

}  // namespace Engine
