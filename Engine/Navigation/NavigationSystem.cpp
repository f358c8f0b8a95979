/*
 * Owns the one current navigation mesh and its agent crowd, and keeps the agents and obstacles
 * that use them in step. Build swaps in a new mesh and moves every registered component over to
 * it; DropMesh undoes those ties. Each frame Animate updates obstacles first, then the mesh tiles,
 * then the agents, so agents move on the freshest mesh. Components register when enabled, with or
 * without a mesh, and are attached once one exists.
 */
#include "Engine/Navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Engine/Navigation/NavMeshObstacle.h"
#include "Engine/Navigation/NavMeshSurface.h"

namespace Engine {

namespace {

// Obstacles checked for movement per frame; large levels spread the checks over a few frames.
constexpr int kObstacleChecksPerFrame = 512;

// Movement is the centre travelling past the threshold; a turn counts as movement too.
bool ShapeMoved(const NavObstacleShape& a, const NavObstacleShape& b, float threshold) {
    return Vector3::Distance(a.center, b.center) > threshold ||
           std::fabs(a.yawRadians - b.yawRadians) > 1e-3f;
}

// Size edits re-carve at once, whether or not the obstacle waits for rest.
bool ShapeResized(const NavObstacleShape& a, const NavObstacleShape& b) {
    constexpr float eps = 1e-3f;
    return a.kind != b.kind || Vector3::Distance(a.halfExtents, b.halfExtents) > eps ||
           std::fabs(a.radius - b.radius) > eps || std::fabs(a.height - b.height) > eps;
}

}  // namespace

// The item remembers its own slot, so adding it twice is ignored and removal needs no search.
template <class T>
void NavigationSystem::AddIndexed(std::vector<T*>& list, T& item) {
    if (item.systemIndex >= 0) return;
    item.systemIndex = static_cast<int>(list.size());
    list.push_back(&item);
}

// Fills the gap with the last item, so order is not kept: removing B from [A, B, C, D] gives [A,
// D, C] with D's index now 1. The item's own index is cleared last because, when it is itself the
// last item, the line that updates the moved item writes to it too.
template <class T>
void NavigationSystem::RemoveIndexed(std::vector<T*>& list, T& item) {
    const int i = item.systemIndex;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != &item) return;
    list[i] = list.back();
    list[i]->systemIndex = i;
    list.pop_back();
    item.systemIndex = -1;
}

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem instance;
    static bool registered = false;
    if (!registered) {
        Application::RegisterSystem(instance);
        registered = true;
    }
    return instance;
}

bool NavigationSystem::Build(NavMeshSurface& owner, const std::vector<NavMeshBuildSource>& sources,
                             const NavMeshBuildSettings& settings) {
    std::string error;
    // The new mesh is built before the old one is touched, so after a failure agents carry on with
    // the mesh they had.
    std::unique_ptr<NavMeshData> built =
        NavMeshData::Build(sources, settings, static_cast<int>(obstacles.size()), error);
    if (!built) {
        Console::LogError("Navigation mesh of \"" + owner.gameObject().name() + "\" was not built: " + error,
                          &owner);
        return false;
    }
    // Agents keep where they were heading and ask again on the new mesh.
    std::vector<Vector3> destinations;
    // Destinations and headings must be saved before DropMesh, which clears every agent's request.
    for (NavMeshAgent* agent : agents) destinations.push_back(agent->destination());
    std::vector<bool> heading;
    for (NavMeshAgent* agent : agents)
        heading.push_back(agent->hasPath() || agent->request != NavMeshAgent::Request::None);
    DropMesh();

    mesh = std::move(built);
    meshOwner = &owner;
    CreateCrowd();
    const float agentRadius = mesh->settings().agentRadius;
    // Obstacle handles belong to one mesh, so each obstacle needs a new one, and its rest timer
    // starts over.
    for (NavMeshObstacle* obstacle : obstacles) {
        obstacle->handle = mesh->CreateObstacle();
        const NavObstacleShape shape = obstacle->WorldShape(agentRadius);
        obstacle->lastCenter = shape.center;
        obstacle->lastCheckTime = Time::time();
        obstacle->stillTime = 0.f;
        obstacle->carvingNow = obstacle->carving;
        if (obstacle->carving) {
            obstacle->carvedShape = shape;
            mesh->SetObstacle(obstacle->handle, &shape);
        }
    }
    mesh->Finish();
    for (size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent& agent = *agents[i];
        // Agents that find no place on the new mesh, or were not going anywhere, get no request.
        if (!agent.Place(true) || !heading[i]) continue;
        agent.request = NavMeshAgent::Request::Destination;
        agent.requestTarget = destinations[i];
        agent.requestRef = 0;
    }
    return true;
}

void NavigationSystem::RemoveData(const NavMeshSurface& owner) {
    // If another surface has built since, the current mesh is not this owner's and stays.
    if (mesh && meshOwner.get() == &owner) DropMesh();
}

// Agents leave the crowd before it is freed, and the crowd goes before the mesh it was set up on.
// Without a mesh or crowd this still works, so Build can call it the first time.
void NavigationSystem::DropMesh() {
    for (NavMeshAgent* agent : agents) {
        agent->Unplace();
        agent->motion = NavMeshAgent::Motion::Idle;
        agent->request = NavMeshAgent::Request::None;
    }
    for (NavMeshObstacle* obstacle : obstacles) {
        obstacle->handle = -1;
        obstacle->carvingNow = false;
    }
    dtFreeCrowd(agentCrowd);
    agentCrowd = nullptr;
    mesh.reset();
    meshOwner = nullptr;
}

void NavigationSystem::CreateCrowd() {
    agentCrowd = dtAllocCrowd();
    // Twice the mesh's agent radius but at least 1: radius 0.8 gives 1.6, radius 0.3 gives 1.
    const float maxRadius = std::max(1.f, mesh->settings().agentRadius * 2.f);
    // On failure the crowd stays null; Animate then still updates obstacles and tiles but skips
    // the agents.
    if (!agentCrowd || !agentCrowd->init(kMaxAgents, maxRadius, mesh->navMesh())) {
        Console::LogError("Navigation: could not set up the agent crowd; agents will not move");
        dtFreeCrowd(agentCrowd);
        agentCrowd = nullptr;
        return;
    }
    // A middle setting: good enough to pass each other cleanly, cheap enough for a few hundred agents.
    dtObstacleAvoidanceParams avoidance = *agentCrowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    agentCrowd->setObstacleAvoidanceParams(0, &avoidance);
    // Any polygon with at least one flag set is open to agents; one with no flags is still
    // refused.
    agentCrowd->getEditableFilter(0)->setIncludeFlags(0xffff);
    agentCrowd->getEditableFilter(0)->setExcludeFlags(0);
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    AddIndexed(agents, agent);
    if (agentCrowd) agent.Place(true);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    RemoveIndexed(agents, agent);
    agent.Unplace();
    agent.motion = NavMeshAgent::Motion::Idle;
    agent.request = NavMeshAgent::Request::None;
    agent.placeWarned = false;
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    AddIndexed(obstacles, obstacle);
    obstacle.stillTime = 0.f;
    obstacle.lastCheckTime = Time::time();
    // Without a mesh the obstacle is only listed, and the next Build attaches it.
    if (!mesh || obstacle.handle >= 0) return;
    obstacle.handle = mesh->CreateObstacle();
    const NavObstacleShape shape = obstacle.WorldShape(mesh->settings().agentRadius);
    obstacle.lastCenter = shape.center;
    // A newly enabled obstacle counts as resting, so switching one on carves at once.
    obstacle.carvingNow = obstacle.carving;
    if (obstacle.carving) {
        obstacle.carvedShape = shape;
        mesh->SetObstacle(obstacle.handle, &shape);
    }
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    RemoveIndexed(obstacles, obstacle);
    if (mesh && obstacle.handle >= 0) mesh->DestroyObstacle(obstacle.handle);
    obstacle.handle = -1;
    obstacle.carvingNow = false;
}

// Goes round the list from where the last frame stopped: 1200 obstacles at 512 a frame are all
// seen within three frames. The caller makes sure the list is not empty, as count is a divisor
// here.
void NavigationSystem::UpdateObstacles() {
    const int count = static_cast<int>(obstacles.size());
    const int checks = std::min(count, kObstacleChecksPerFrame);
    const float now = Time::time();
    const float agentRadius = mesh->settings().agentRadius;
    for (int n = 0; n < checks; ++n) {
        // Wrapped before use because obstacles may have been removed since the last frame.
        obstacleCursor = obstacleCursor % count;
        NavMeshObstacle& o = *obstacles[obstacleCursor++];
        if (!o.carving) {
            if (o.carvingNow) mesh->SetObstacle(o.handle, nullptr);
            o.carvingNow = false;
            continue;
        }
        const NavObstacleShape shape = o.WorldShape(agentRadius);
        const bool moved = Vector3::Distance(shape.center, o.lastCenter) > 1e-4f;
        // Adds the time since this obstacle's own last check, not the frame time, since it may not
        // be checked every frame.
        o.stillTime = moved ? 0.f : o.stillTime + (now - o.lastCheckTime);
        o.lastCenter = shape.center;
        o.lastCheckTime = now;
        if (o.carvingNow) {
            // Compared with the carved shape, not the last position, so slow drift adds up: at
            // 0.04 per check and a threshold of 0.1, the third check (0.12) counts as moved.
            const bool movedAway = ShapeMoved(shape, o.carvedShape, o.carvingMoveThreshold);
            if (!movedAway && !ShapeResized(shape, o.carvedShape)) continue;
            if (movedAway && o.carveOnlyStationary) {
                mesh->SetObstacle(o.handle, nullptr);
                o.carvingNow = false;
                continue;
            }
        } else if (o.carveOnlyStationary && o.stillTime < o.carvingTimeToStationary) {
            continue;
        }
        // Reached by a first carve, a resize, or a move of an obstacle that need not rest.
        o.carvedShape = shape;
        o.carvingNow = true;
        mesh->SetObstacle(o.handle, &shape);
    }
}

void NavigationSystem::Animate() {
    if (!mesh) return;
    if (!obstacles.empty()) UpdateObstacles();
    mesh->UpdateTileCache(kTileBuildsPerFrame);
    if (!agentCrowd) return;
    const float dt = Time::deltaTime();
    for (NavMeshAgent* agent : agents) agent->PreStep();
    // At zero delta time the crowd stands still, but agents still get both their steps.
    if (dt > 0.f) agentCrowd->update(dt, nullptr);
    for (NavMeshAgent* agent : agents) agent->PostStep(dt);
}

void NavigationSystem::Reset() {
    // Every component is gone by now; forget them before letting go of the crowd they were in.
    agents.clear();
    obstacles.clear();
    // With both lists empty this touches no component and just frees the crowd and the mesh.
    DropMesh();
    obstacleCursor = 0;
}

}  // namespace Engine
