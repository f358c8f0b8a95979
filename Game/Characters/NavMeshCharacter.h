#pragma once
// A character that walks by its navigation agent on the level's navigation mesh. Destinations are first
// snapped to the mesh and must give a usable path; the moving flag follows the agent's velocity.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshPath.h"
#include "Game/Characters/Character.h"

class NavMeshCharacter : public Game::Character {
public:
    enum class AgentStatus { Waiting = 0, Moving = 1, ReachedDestination = 2 };

    float Speed() const;
    void SetSpeed(float value);
    Engine::Vector3 CurrentVelocity() const;
    bool IsStopped() const;
    // Ignored while the agent is not active and enabled.
    void SetIsStopped(bool value);
    bool IsActive() const;
    Engine::Vector3 Destination() const;

    void SetDestination(const Engine::Vector3& target, float maxDistance, int areaMask);
    bool AgentReachedDestination() const;
    AgentStatus GetStatus() const;
    void WarpTo(bool resetPath);

    void Die(const Damage& killedBy) override;

protected:
    Engine::NavMeshAgent* Agent() const { return agent.get(); }
    void CharacterAwake() override;
    void CharacterUpdate() override;

    static constexpr float kMovingSpeed = 0.05f;

private:
    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::NavMeshPath path;  // reused: steering again each second allocates nothing new

    BOOST_DESCRIBE_CLASS(NavMeshCharacter, (Game::Character), (), (), ())
};
