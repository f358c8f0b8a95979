#pragma once
// The navigation subsystem: owns the built mesh and the crowd, keeps carving obstacles and agents in step.
// Each frame after Update (the Animate point) it applies obstacle changes to the tile cache, resolves path
// requests, steps the crowd and moves the agents' transforms.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Ref.h"
#include "Engine/Navigation/NavMeshBuildSource.h"

class dtCrowd;

namespace Engine {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class NavMeshSurface;

class NavigationSystem : public EngineSystem {
public:
    static constexpr int kMaxAgents = 1024;
    static constexpr int kTileBuildsPerFrame = 256;

    // The one system; registers itself with the application on first use.
    static NavigationSystem& Get();

    NavMeshData* data() const { return mesh.get(); }
    dtCrowd* crowd() const { return agentCrowd; }

    // Replaces the current mesh with one built from the sources; agents and obstacles carry over.
    bool Build(NavMeshSurface& owner, const std::vector<NavMeshBuildSource>& sources,
               const NavMeshBuildSettings& settings);
    // Drops the mesh when `owner` built it.
    void RemoveData(const NavMeshSurface& owner);

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);

    void Animate() override;
    void Reset() override;

private:
    NavigationSystem() = default;
    void DropMesh();
    void CreateCrowd();
    void UpdateObstacles();
    template <class T>
    static void AddIndexed(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveIndexed(std::vector<T*>& list, T& item);

    std::unique_ptr<NavMeshData> mesh;
    Ref<NavMeshSurface> meshOwner;
    dtCrowd* agentCrowd = nullptr;
    std::vector<NavMeshAgent*> agents;        // enabled agents
    std::vector<NavMeshObstacle*> obstacles;  // enabled obstacles
    int obstacleCursor = 0;                   // next obstacle to check for movement
};

}  // namespace Engine
