#pragma once
// A character that walks the navigation mesh. It steers along its path with the crowd (which also keeps
// agents apart), accelerates and brakes at `acceleration`, stops within `stoppingDistance`, turns toward its
// motion at `angularSpeed`, and moves its object's transform each frame after Update.
#include <cstdint>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavMeshPath.h"

namespace Engine {

class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;
    float angularSpeed = 120.f;  // degrees per second
    float acceleration = 8.f;
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;

    // Samples the target onto the mesh and asks for a path there (resolved this frame, after Update).
    // False when the agent is not on a mesh or the target is not near one.
    bool SetDestination(const Vector3& target);
    // Where the agent is heading on the mesh; its own position without a path.
    Vector3 destination() const;
    // Follows a path from NavMesh::CalculatePath. False for an invalid or empty path.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` at once, keeping its destination.
    bool Warp(const Vector3& position);

    bool isStopped() const { return stopped; }
    void SetIsStopped(bool value);
    bool hasPath() const { return motion != Motion::Idle; }
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const { return currentStatus; }
    // Along the path's corners; 0 without a path, infinity while the first path is still being found.
    float remainingDistance() const;
    // The current path from the agent's position (for drawing it).
    const NavMeshPath& path() const;
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    Vector3 nextPosition() const;
    bool isOnNavMesh() const { return crowdIndex >= 0; }
    bool isOnOffMeshLink() const { return false; }  // meshes have no links
    bool updatePosition() const { return followPosition; }
    void SetUpdatePosition(bool value) { followPosition = value; }
    bool updateRotation() const { return followRotation; }
    void SetUpdateRotation(bool value) { followRotation = value; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    // Idle: no path. Following: the crowd steers along the corridor. Approaching: the end is in plain sight
    // and we brake onto it ourselves. Arrived: within stopping distance, braking to rest.
    enum class Motion { Idle, Following, Approaching, Arrived };
    enum class Request { None, Destination, Path };

    // Called by the system.
    bool Place(bool logFailure);
    void Unplace();
    void PreStep();
    void PostStep(float dt);

    bool CheckReady(const char* operation) const;
    void ResolveRequest();
    void FollowPath(const NavMeshPath& path);
    void ApplyCrowdTarget();
    void UpdateRemaining();
    void WriteTransform(float dt);

    int crowdIndex = -1;
    int systemIndex = -1;  // place in the system's agent list
    Motion motion = Motion::Idle;
    Request request = Request::None;
    Vector3 requestTarget;
    uint64_t requestRef = 0;
    NavMeshPath requestPath;
    Vector3 pathEnd;  // where the current path ends on the mesh
    uint64_t pathEndRef = 0;
    NavMeshPathStatus currentStatus = NavMeshPathStatus::PathInvalid;
    float remaining = 0.f;  // < 0 when only the full path can tell
    bool stopped = false;
    bool followPosition = true;
    bool followRotation = true;
    bool placeWarned = false;
    Vector3 lastWritten;
    float appliedMaxSpeed = -1.f;
    unsigned char appliedFlags = 0xff;
    mutable NavMeshPath debugPath;
    mutable float fullRemaining = 0.f;
    mutable int fullRemainingFrame = -1;

    BOOST_DESCRIBE_CLASS(NavMeshAgent, (Behaviour),
                         (speed, angularSpeed, acceleration, stoppingDistance, radius, height), (), ())
};

}  // namespace Engine
