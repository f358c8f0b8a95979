#pragma once
// A path over the navigation mesh: its status and the corners of the straight path along it.
#include <cstdint>
#include <vector>

#include "Engine/Math/Vector3.h"

namespace Engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
public:
    NavMeshPathStatus status() const { return pathStatus; }
    const std::vector<Vector3>& corners() const { return cornerList; }
    void ClearCorners();

private:
    friend class NavMeshData;
    friend class NavMeshAgent;
    std::vector<Vector3> cornerList;
    std::vector<uint64_t> polys;  // the polygon corridor, so an agent can follow exactly this path
    uint64_t meshVersion = 0;     // which built mesh the polygons belong to
    NavMeshPathStatus pathStatus = NavMeshPathStatus::PathInvalid;
};

}  // namespace Engine
