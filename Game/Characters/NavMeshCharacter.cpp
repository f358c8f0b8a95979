/*
 * Moves a character through its navigation agent and reports how the walk is going. SetDestination
 * passes a target through three checks before the agent gets a path, and CharacterUpdate turns the
 * agent's state into the moving flag. The simple getters fall back to zero or false when there is
 * no agent. Death stops and disables the agent, so it has to be enabled again before the character
 * can walk.
 */
#include "Game/Characters/NavMeshCharacter.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshPath.h"

ENGINE_REGISTER_TYPE(NavMeshCharacter, Game::Character, "NavMeshCharacter")

void NavMeshCharacter::CharacterAwake() {
    Character::CharacterAwake();
    agent = GetComponent<Engine::NavMeshAgent>();
}

float NavMeshCharacter::Speed() const {
    return agent ? agent->speed : 0.f;
}
void NavMeshCharacter::SetSpeed(float value) {
    if (agent) agent->speed = value;
}
Engine::Vector3 NavMeshCharacter::CurrentVelocity() const {
    return agent ? agent->velocity() : Engine::Vector3::zero();
}
bool NavMeshCharacter::IsStopped() const {
    return agent && agent->isStopped();
}
void NavMeshCharacter::SetIsStopped(bool value) {
    if (IsActive()) agent->SetIsStopped(value);
}
bool NavMeshCharacter::IsActive() const {
    return agent && agent->isActiveAndEnabled();
}
Engine::Vector3 NavMeshCharacter::Destination() const {
    return agent ? agent->destination() : Engine::Vector3::zero();
}

void NavMeshCharacter::SetDestination(const Engine::Vector3& target, float maxDistance, int areaMask) {
    if (isDead || !agent) return;
    Engine::NavMeshHit hit;
    // Moves the target onto the mesh, within maxDistance; the path then leads to that sampled
    // point, not to the raw target.
    if (!Engine::NavMesh::SamplePosition(target, maxDistance, areaMask, hit)) {
        Engine::Console::LogWarning("Unable to sample the target " + Engine::Text::Vector3(target) +
                                        " within a range " + Engine::Text::General(maxDistance),
                                    this);
        return;
    }
    if (!Engine::NavMesh::CalculatePath(transform().position(), hit.position, areaMask, path)) {
        Engine::Console::LogWarning("Unable to set " + gameObject().name() +
                                        " destination: its navigation agent could not reach the target",
                                    this);
        return;
    }
    // Only an invalid path is refused here. Other paths go to the agent, so reaching the end of
    // the path need not mean reaching the target.
    if (path.status() == Engine::NavMeshPathStatus::PathInvalid) {
        Engine::Console::LogError("Unable to have a complete path for " + gameObject().name(), this);
        return;
    }
    agent->SetPath(path);
}

bool NavMeshCharacter::AgentReachedDestination() const {
    if (!agent) return false;
    if (agent->pathPending() || agent->isOnOffMeshLink()) return false;
    if (agent->remainingDistance() > agent->stoppingDistance) return false;
    // Being close is not enough while the agent still has a path and drifts: with a stopping
    // distance of 0.5, 0.3 left and a velocity of 0.1, this is not an arrival yet.
    if (agent->hasPath() && agent->velocity().sqrMagnitude() != 0.f) return false;
    return true;
}

NavMeshCharacter::AgentStatus NavMeshCharacter::GetStatus() const {
    if (!agent) return AgentStatus::Waiting;
    // Distance is tested before the pending path, so an agent can report Moving while a new path
    // is being computed. Unlike AgentReachedDestination, this ignores velocity and off-mesh links.
    if (agent->remainingDistance() > agent->stoppingDistance) return AgentStatus::Moving;
    if (agent->pathPending()) return AgentStatus::Waiting;
    return AgentStatus::ReachedDestination;
}

void NavMeshCharacter::WarpTo(bool resetPath) {
    if (!agent) return;
    if (resetPath) agent->ResetPath();
    agent->Warp(startPosition);
}

void NavMeshCharacter::Die(const Damage& killedBy) {
    Character::Die(killedBy);
    if (Engine::NavMeshAgent* navAgent = agent.get()) {
        // Must come before the agent is disabled, since afterwards this test fails and the stop
        // would be skipped.
        if (navAgent->isActiveAndEnabled()) navAgent->SetIsStopped(true);
        navAgent->SetEnabled(false);
    }
}

void NavMeshCharacter::CharacterUpdate() {
    Character::CharacterUpdate();
    if (isDead || !agent) return;
    const float speed = agent->velocity().magnitude();
    const bool stopped = agent->isStopped();
    // The flag changes only when speed and stop state agree, and otherwise keeps its value. A
    // stopped agent still gliding at 0.2 stays moving until it falls below 0.05, and a slow start
    // at 0.01 does not count as moving yet.
    if (stopped && speed < kMovingSpeed)
        isMoving = false;
    else if (speed >= kMovingSpeed && !stopped)
        isMoving = true;
}
