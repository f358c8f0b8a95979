/*
 * Drives one character over the navigation mesh through a slot in the Detour crowd. Calls such as
 * setting a destination or a path leave a pending request; PreStep resolves it into a corridor and
 * hands speed, flags and approach velocity to the crowd, so it has to run before the crowd moves
 * its agents. PostStep runs after that move, measures what is left of the path, advances the
 * motion state and writes the transform. The slot index, the motion state and the pending request
 * are shared by nearly all methods, and a negative index means the agent is not on a mesh.
 */
#include "Engine/Navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavigationSystem.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Engine::NavMeshAgent, Engine::Behaviour, "Engine.NavMeshAgent")

namespace {

// With a stopping distance of 0 the distance left may never reach exactly zero, so arrival needs
// this margin.
constexpr float kArriveTolerance = 0.01f;
// Extra distance past stoppingDistance at which an arrived agent still reports itself as within
// it.
constexpr float kSettleSlack = 0.1f;
constexpr int kMaxCorridor = 256;  // the crowd's corridor capacity
constexpr unsigned char kSteerFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
// The last stretch runs without avoidance: its sampling shies away from mesh edges, where partial paths end,
// and collisions still keep agents apart. Without it a resting agent's velocity also brakes to exactly zero.
constexpr unsigned char kApproachFlags = 0;
constexpr unsigned char kRestFlags = 0;

// The pointer must have three floats behind it; Detour keeps positions and velocities in that
// form.
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

// Null when there is no crowd or the index is negative, so the getters can fall back to a default.
// The pointer belongs to the crowd, and the slot means something else once the agent is removed,
// so fetch it anew instead of keeping it.
dtCrowdAgent* CrowdSlot(int index) {
    dtCrowd* crowd = NavigationSystem::Get().crowd();
    return crowd && index >= 0 ? crowd->getEditableAgent(index) : nullptr;
}

// Highest speed from which constant braking still stops within distanceLeft, from v = sqrt(2 * a *
// d), capped at speed. With speed 3.5 and acceleration 8, a distance of 0.25 gives sqrt(4) = 2,
// while 1 gives 4 and is capped to 3.5. Negative distances count as 0, so inside the stopping
// distance the result is 0.
float BrakingSpeed(float speed, float acceleration, float distanceLeft) {
    return std::min(speed, std::sqrt(2.f * std::max(0.f, acceleration) * std::max(0.f, distanceLeft)));
}

}  // namespace

void NavMeshAgent::OnEnable() {
    NavigationSystem::Get().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    NavigationSystem::Get().RemoveAgent(*this);
}

bool NavMeshAgent::CheckReady(const char* operation) const {
    if (isActiveAndEnabled() && crowdIndex >= 0) return true;
    Console::LogError(std::string("NavMeshAgent.") + operation + " on \"" + gameObject().name() +
                          "\" needs an active and enabled agent placed on a navigation mesh",
                      this);
    return false;
}

// Records the request without touching the current motion, so the agent keeps to its old path
// until PreStep resolves the new one. When no mesh is near the target, an earlier request and path
// stay as they were.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!CheckReady("SetDestination")) return false;
    NavigationSystem& system = NavigationSystem::Get();
    uint64_t ref = 0;
    Vector3 onMesh;
    if (!system.data()->FindNearest(target, system.data()->placementExtents(), *system.crowd()->getFilter(0),
                                    ref, onMesh))
        return false;
    request = Request::Destination;
    requestTarget = onMesh;
    // The polygon may be rebuilt before PreStep uses it; ResolveRequest checks the reference and
    // searches again if it has gone stale.
    requestRef = ref;
    return true;
}

// A pending request outranks the path being walked, since it will replace it. Reading back() of
// the requested path relies on SetPath having refused paths without corners.
Vector3 NavMeshAgent::destination() const {
    if (request == Request::Destination) return requestTarget;
    if (request == Request::Path) return requestPath.corners().back();
    if (motion != Motion::Idle) return pathEnd;
    return nextPosition();
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!CheckReady("SetPath")) return false;
    if (path.status() == NavMeshPathStatus::PathInvalid || path.corners().empty()) return false;
    request = Request::Path;
    // Stored by value, so the caller may change or drop its path before PreStep gets to it.
    requestPath = path;
    return true;
}

// Clears both the pending request and the current path, then brakes the agent. The stopped flag is
// left alone, so a stopped agent stays stopped for its next path.
void NavMeshAgent::ResetPath() {
    request = Request::None;
    motion = Motion::Idle;
    remaining = 0.f;
    ApplyCrowdTarget();
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSystem& system = NavigationSystem::Get();
    if (!isActiveAndEnabled() || !system.crowd()) {
        Console::LogError("NavMeshAgent.Warp on \"" + gameObject().name() +
                              "\" needs an active and enabled agent and a built navigation mesh",
                          this);
        return false;
    }
    uint64_t ref = 0;
    Vector3 onMesh;
    // The search comes before anything is changed: a failed warp leaves the agent in its slot with
    // its path intact.
    if (!system.data()->FindNearest(position, system.data()->placementExtents(),
                                    *system.crowd()->getFilter(0), ref, onMesh)) {
        Console::LogWarning("NavMeshAgent on \"" + gameObject().name() + "\" cannot warp to " +
                                Text::Vector3(position) + ": no navigation mesh near it",
                            this);
        return false;
    }
    // Both values have to be read before the state is cleared below, because destination() derives
    // its answer from request and motion.
    const bool heading = motion != Motion::Idle || request != Request::None;
    const Vector3 target = destination();
    Unplace();
    // Motion is reset before Place, which calls ApplyCrowdTarget and would otherwise see the old
    // path as still being followed.
    motion = Motion::Idle;
    request = Request::None;
    // Place reads its starting point from the transform, so the position must be written first.
    transform().SetPosition(onMesh);
    if (!Place(true)) return false;
    if (heading) {
        request = Request::Destination;
        requestTarget = target;
        // No polygon is remembered for the old target; 0 makes ResolveRequest look it up again
        // from the position.
        requestRef = 0;
    }
    return true;
}

void NavMeshAgent::SetIsStopped(bool value) {
    if (!isActiveAndEnabled() || crowdIndex < 0) return;  // a sleeping agent keeps its state
    if (stopped == value) return;
    stopped = value;
    // Braking drops the crowd's corridor, so moving on asks for the path again.
    if (!stopped && (motion == Motion::Following || motion == Motion::Approaching) &&
        request == Request::None) {
        request = Request::Destination;
        requestTarget = pathEnd;
        requestRef = pathEndRef;
    }
    // Stopping sends a zero velocity here. On resuming with a path this does nothing, and the
    // agent starts moving when PreStep resolves the request made above.
    ApplyCrowdTarget();
}

// Covers two waits: a request PreStep has not resolved yet, and a replan the crowd itself started
// and still has in its queue.
bool NavMeshAgent::pathPending() const {
    if (request != Request::None) return true;
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavMeshAgent::remainingDistance() const {
    switch (motion) {
        case Motion::Idle:
            return request != Request::None ? std::numeric_limits<float>::infinity() : 0.f;
        case Motion::Approaching:
            return Vector3::Distance(nextPosition(), pathEnd);
        case Motion::Arrived: {
            // Braking and neighbours' nudges move a resting agent a little; it still counts as there.
            const float d = Vector3::Distance(nextPosition(), pathEnd);
            // With a stopping distance of 1, resting at 1.05 reports 1, so a check against
            // stoppingDistance still passes; pushed out to 1.2, it reports the true 1.2.
            return d <= stoppingDistance + kSettleSlack ? std::min(d, stoppingDistance) : d;
        }
        case Motion::Following:
            break;
    }
    if (remaining >= 0.f) return remaining;
    // Measuring the full path needs a straight-path query, so the sum is kept for the rest of the
    // frame.
    if (fullRemainingFrame != Time::frameCount()) {
        const std::vector<Vector3>& corners = path().corners();
        fullRemaining = 0.f;
        for (size_t i = 1; i < corners.size(); ++i)
            fullRemaining += Vector3::Distance(corners[i - 1], corners[i]);
        fullRemainingFrame = Time::frameCount();
    }
    return fullRemaining;
}

// Rebuilds one shared member on each call and returns a reference to it, so the contents change
// with the next call, including the one made inside remainingDistance. Copy it to keep it.
const NavMeshPath& NavMeshAgent::path() const {
    debugPath.cornerList.clear();
    debugPath.pathStatus = currentStatus;
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    if (!ag || motion == Motion::Idle) return debugPath;
    // Braking by velocity request takes the target state away from VALID, so a stopped agent takes
    // the other branch even though it counts as Following.
    if (motion == Motion::Following && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        const dtPathCorridor& corridor = ag->corridor;
        uint64_t polys[kMaxCorridor];
        const int count = std::min(corridor.getPathCount(), kMaxCorridor);
        for (int i = 0; i < count; ++i) polys[i] = corridor.getPath()[i];
        NavigationSystem::Get().data()->StraightPath(V(ag->npos), V(corridor.getTarget()), polys, count,
                                                     debugPath.cornerList);
    } else {
        // No corridor is steering here, so the path is shown as one straight segment to the end.
        debugPath.cornerList = {V(ag->npos), pathEnd};
    }
    return debugPath;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    return ag ? V(ag->vel) : Vector3::zero();
}

// This is the velocity the crowd settled on after avoidance, before acceleration limits turn it
// into the actual velocity.
Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    return ag ? V(ag->nvel) : Vector3::zero();
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    return ag ? V(ag->npos) : transform().position();
}

// Takes a crowd slot at the mesh point nearest the transform. PreStep repeats this each step while
// the agent has no slot, so placeWarned holds the warning back after the first failure until a
// placement succeeds.
bool NavMeshAgent::Place(bool logFailure) {
    NavigationSystem& system = NavigationSystem::Get();
    if (crowdIndex >= 0) return true;
    if (!system.crowd()) return false;
    const Vector3 at = transform().position();
    uint64_t ref = 0;
    Vector3 onMesh;
    if (!system.data()->FindNearest(at, system.data()->placementExtents(), *system.crowd()->getFilter(0), ref,
                                    onMesh)) {
        if (logFailure && !placeWarned)
            Console::LogWarning("NavMeshAgent on \"" + gameObject().name() + "\" at " + Text::Vector3(at) +
                                    " is not close enough to the navigation mesh to be placed",
                                this);
        placeWarned = true;
        return false;
    }
    // Zeroing leaves the agent on query filter 0, the same filter the point and path searches in
    // this class use.
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxAcceleration = acceleration;
    params.maxSpeed = speed;
    // Both ranges scale with the radius: 0.5 gives 6 and 15. PreStep repeats these factors when
    // the radius changes, so keep the two places alike.
    params.collisionQueryRange = radius * 12.f;
    params.pathOptimizationRange = radius * 30.f;
    params.separationWeight = 2.f;
    params.updateFlags = kRestFlags;
    const float position[3] = {onMesh.x, onMesh.y, onMesh.z};
    const int index = system.crowd()->addAgent(position, &params);
    if (index < 0) {
        Console::LogError("NavMeshAgent on \"" + gameObject().name() +
                              "\" was not placed: the crowd holds at most " +
                              std::to_string(NavigationSystem::kMaxAgents) + " agents",
                          this);
        return false;
    }
    crowdIndex = index;
    placeWarned = false;
    // Recording what the crowd was given lets PreStep send parameters only when something differs.
    appliedMaxSpeed = speed;
    appliedFlags = kRestFlags;
    if (followPosition) transform().SetPosition(onMesh);
    // PreStep compares the transform with this value; without it, the snap onto the mesh would
    // look like someone moving the object.
    lastWritten = onMesh;
    ApplyCrowdTarget();
    return true;
}

// Does nothing for an agent without a slot. The index is dropped even when the crowd is already
// gone.
void NavMeshAgent::Unplace() {
    if (crowdIndex < 0) return;
    if (dtCrowd* crowd = NavigationSystem::Get().crowd()) crowd->removeAgent(crowdIndex);
    crowdIndex = -1;
}

// Requests zero velocity when the agent is idle, arrived or stopped, and otherwise leaves the
// crowd alone. The request replaces the corridor target, so it must not be sent to an agent that
// is meant to keep following.
void NavMeshAgent::ApplyCrowdTarget() {
    dtCrowd* crowd = NavigationSystem::Get().crowd();
    if (!crowd || crowdIndex < 0) return;
    if (motion == Motion::Following && !stopped) return;    // the corridor set by FollowPath steers
    if (motion == Motion::Approaching && !stopped) return;  // PreStep sets the approach velocity
    const float zero[3] = {0.f, 0.f, 0.f};
    crowd->requestMoveVelocity(crowdIndex, zero);
}

// Writes the route straight into the crowd agent instead of going through the crowd's path queue,
// so steering starts in the same step. The agent must hold a slot, and the route needs at least
// one polygon and one corner, with the first polygon being the one the agent stands on.
void NavMeshAgent::FollowPath(const NavMeshPath& route) {
    dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    const int count = std::min(static_cast<int>(route.polys.size()), kMaxCorridor);
    dtPolyRef polys[kMaxCorridor];
    for (int i = 0; i < count; ++i) polys[i] = static_cast<dtPolyRef>(route.polys[i]);
    const Vector3 end = route.corners().back();
    const float target[3] = {end.x, end.y, end.z};
    // The reset places the corridor at the agent's position; setCorridor then supplies the target
    // and polygons but leaves that position alone.
    ag->corridor.reset(polys[0], ag->npos);
    ag->corridor.setCorridor(target, polys, count);
    ag->boundary.reset();
    ag->partial = route.status() == NavMeshPathStatus::PathPartial;
    // A corridor cut short at its capacity keeps the real end as target, so the crowd extends it near the
    // cut.
    ag->targetRef = static_cast<dtPolyRef>(route.polys.back());
    ag->targetPos[0] = end.x, ag->targetPos[1] = end.y, ag->targetPos[2] = end.z;
    // No queued search belongs to this route, and the VALID state below tells the crowd that the
    // path is already found.
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    motion = Motion::Following;
    currentStatus = route.status();
    pathEnd = end;
    pathEndRef = route.polys.back();
    // The crowd has not computed corners for this route yet, so the distance is unknown until
    // UpdateRemaining runs.
    remaining = -1.f;
    if (stopped) ApplyCrowdTarget();
}

// Turns the pending request into a followed route or a failure, in one step. The agent must hold a
// slot, which PreStep makes sure of.
void NavMeshAgent::ResolveRequest() {
    if (request == Request::None) return;
    NavigationSystem& system = NavigationSystem::Get();
    const NavMeshData& data = *system.data();
    const dtNavMesh& navMesh = *data.navMesh();
    const dtQueryFilter& filter = *system.crowd()->getFilter(0);
    dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    const uint64_t startRef = ag->corridor.getFirstPoly();
    const Vector3 start = V(ag->npos);

    if (request == Request::Path) {
        const auto& polys = requestPath.polys;
        // A given path is taken as it is only if it comes from this mesh, begins on the agent's
        // polygon and has no polygon rebuilt since. Otherwise its last corner becomes an ordinary
        // destination and a new path is searched from where the agent is now.
        const bool usable = requestPath.meshVersion == data.version() && !polys.empty() &&
                            polys[0] == startRef && std::all_of(polys.begin(), polys.end(), [&](uint64_t p) {
                                return navMesh.isValidPolyRef(static_cast<dtPolyRef>(p));
                            });
        if (usable) {
            request = Request::None;
            FollowPath(requestPath);
            return;
        }
        requestTarget = requestPath.corners().back();
        requestRef = 0;
    }
    // Cleared before the search, so a target that cannot be reached fails once instead of being
    // tried again each step.
    request = Request::None;
    uint64_t targetRef = requestRef;
    Vector3 target = requestTarget;
    if (!targetRef || !navMesh.isValidPolyRef(static_cast<dtPolyRef>(targetRef)))
        if (!data.FindNearest(requestTarget, data.placementExtents(), filter, targetRef, target))
            targetRef = 0;
    NavMeshPath route;
    if (!targetRef || !data.PathBetween(startRef, start, targetRef, target, filter, route)) {
        // A failed search also gives up the path walked until now, and the agent brakes.
        motion = Motion::Idle;
        currentStatus = NavMeshPathStatus::PathInvalid;
        ApplyCrowdTarget();
        return;
    }
    FollowPath(route);
}

void NavMeshAgent::PreStep() {
    if (crowdIndex < 0 && !Place(true)) return;
    if (followPosition) {
        // Someone moved the object: the agent follows, as if warped there.
        const Vector3 now = transform().position();
        // Warp turns the old destination into a request, which ResolveRequest below picks up in
        // this same step.
        if (Vector3::Distance(now, lastWritten) > 1e-3f && !Warp(now)) return;
    }
    ResolveRequest();

    dtCrowd* crowd = NavigationSystem::Get().crowd();
    // Fetched after the warp, which may have given the agent another slot.
    dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex);
    float maxSpeed = speed;
    unsigned char flags = kRestFlags;
    if (!stopped && motion == Motion::Following) {
        flags = kSteerFlags;
        // An unknown distance means the end is beyond the corners the crowd sees, so full speed is
        // kept; otherwise the cap falls as the end comes near.
        if (remaining >= 0.f) maxSpeed = BrakingSpeed(speed, acceleration, remaining - stoppingDistance);
    } else if (!stopped && motion == Motion::Approaching) {
        flags = kApproachFlags;
        Vector3 toEnd = pathEnd - V(ag->npos);
        // Only the horizontal distance counts, as the crowd takes the height from the mesh.
        toEnd.y = 0.f;
        const float distance = toEnd.magnitude();
        const Vector3 v =
            distance > 1e-5f
                ? toEnd * (BrakingSpeed(speed, acceleration, distance - stoppingDistance) / distance)
                : Vector3::zero();
        const float vel[3] = {v.x, v.y, v.z};
        // Sent again each step, because the braking speed falls with the distance.
        crowd->requestMoveVelocity(crowdIndex, vel);
    }
    dtCrowdAgentParams& p = ag->params;
    if (p.radius != radius || p.height != height || p.maxAcceleration != acceleration ||
        appliedMaxSpeed != maxSpeed || appliedFlags != flags) {
        dtCrowdAgentParams next = p;
        next.radius = radius;
        next.height = height;
        next.maxAcceleration = acceleration;
        next.maxSpeed = std::max(0.f, maxSpeed);
        next.collisionQueryRange = radius * 12.f;
        next.pathOptimizationRange = radius * 30.f;
        next.updateFlags = flags;
        crowd->updateAgentParameters(crowdIndex, &next);
        appliedMaxSpeed = maxSpeed;
        appliedFlags = flags;
    }
}

// Relies on PostStep having checked the slot. Nothing is updated while the agent is stopped or the
// crowd is replanning, so the last distance stays.
void NavMeshAgent::UpdateRemaining() {
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    if (motion != Motion::Following || stopped || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    // Read back each step, since the crowd may move the corridor's target when it replans.
    pathEnd = V(ag->corridor.getTarget());
    currentStatus = ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    if (ag->ncorners == 0) {
        remaining = Vector3::Distance(V(ag->npos), pathEnd);
    } else if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) {
        remaining = Vector3::Distance(V(ag->npos), V(ag->cornerVerts));
        for (int i = 1; i < ag->ncorners; ++i)
            remaining += Vector3::Distance(V(&ag->cornerVerts[(i - 1) * 3]), V(&ag->cornerVerts[i * 3]));
    } else {
        remaining = -1.f;
    }
}

void NavMeshAgent::PostStep(float dt) {
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    if (!ag) return;
    UpdateRemaining();
    if (!stopped) {
        const Motion before = motion;
        // A negative distance is unknown, not short, so it must never count as arrival.
        if (motion == Motion::Following && remaining >= 0.f) {
            if (remaining <= stoppingDistance + kArriveTolerance)
                motion = Motion::Arrived;
            else if (ag->ncorners <= 1 && remaining < radius * 2.f)
                motion =
                    Motion::Approaching;  // inside the crowd's slow-down ring: brake onto the end ourselves
        } else if (motion == Motion::Approaching &&
                   Vector3::Distance(V(ag->npos), pathEnd) <= stoppingDistance + kArriveTolerance) {
            motion = Motion::Arrived;
        }
        // Arriving replaces the corridor with a zero velocity. For Approaching the call changes
        // nothing, and the next PreStep supplies the velocity.
        if (motion != before) ApplyCrowdTarget();
    }
    WriteTransform(dt);
}

void NavMeshAgent::WriteTransform(float dt) {
    const dtCrowdAgent* ag = CrowdSlot(crowdIndex);
    Transform& t = transform();
    if (followPosition) {
        // Keeps the exact value written, so the next PreStep can tell outside moves from the
        // agent's own.
        lastWritten = V(ag->npos);
        t.SetPosition(lastWritten);
    }
    if (!followRotation) return;
    const Vector3 flat{ag->vel[0], 0.f, ag->vel[2]};
    // Below a speed of 0.01 (squared, 1e-4) the direction is mostly noise, so the agent keeps its
    // facing.
    if (flat.sqrMagnitude() < 1e-4f) return;
    // The turn is limited per step: 120 degrees per second over 0.05 seconds allows 6 degrees.
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
}

}  // namespace Engine
