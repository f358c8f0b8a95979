#pragma once
// A box or capsule that carves its footprint (widened by the agent radius) out of the navigation mesh while
// it is active and enabled. With carveOnlyStationary it stops carving while it moves and carves again once it
// has rested for carvingTimeToStationary seconds.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavMeshData.h"

namespace Engine {

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };
BOOST_DESCRIBE_ENUM(NavMeshObstacleShape, Capsule, Box)

class NavMeshObstacle : public Behaviour {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center = Vector3::zero();  // local
    Vector3 size = Vector3::one();     // box, local
    float radius = 0.5f;               // capsule, local
    float height = 2.f;                // capsule, local
    bool carving = true;
    bool carveOnlyStationary = false;
    float carvingMoveThreshold = 0.1f;
    float carvingTimeToStationary = 0.5f;

    // Whether the mesh currently has (or is about to have) this obstacle carved into it.
    bool isCarving() const { return carvingNow; }
    // The carved shape in world space for a mesh built for agents of `agentRadius`.
    NavObstacleShape WorldShape(float agentRadius) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    int handle = -1;  // slot in the current mesh's tile cache, -1 without a mesh
    int systemIndex = -1;
    float lastCheckTime = 0.f;
    bool carvingNow = false;
    NavObstacleShape carvedShape;
    Vector3 lastCenter;
    float stillTime = 0.f;

    BOOST_DESCRIBE_CLASS(NavMeshObstacle, (Behaviour),
                         (shape, center, size, radius, height, carving, carveOnlyStationary,
                          carvingMoveThreshold, carvingTimeToStationary),
                         (), ())
};

}  // namespace Engine
