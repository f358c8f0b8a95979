/*
 * Runs a wandering minion as a four-state machine. Update acts on the current state each frame,
 * while trigger contacts, opponent deaths and the end of a cheer switch it. Each switch goes
 * through a Set...State method, which also stops or re-arms the movement and fires the animation
 * trigger. Roaming walks to a linked crossroad, picks the next on arrival and sometimes pauses in
 * between. Initialize has to come first, since Update does nothing without a display. Fear
 * outranks joy: a hero who arrives while the minion is scared is noted but not cheered.
 */
#include "Game/City/MinionCityWalker.h"

#include <algorithm>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Physics/Collider.h"
#include "Game/City/IOpponentCharacter.h"
#include "Game/City/IPlayerCharacter.h"

ENGINE_REGISTER_TYPE(MinionCityWalker, Engine::Behaviour, "MinionCityWalker")

namespace {

constexpr float kArrivalDistance = 0.3f;

// The first behaviour of the object, or of its parents when `withParents`, that is a T.
template <class T>
T* FindOn(const Engine::GameObject& object, bool withParents, Engine::Behaviour*& owner) {
    // The wanted type is an interface, so each behaviour is tried with a cast. The behaviour
    // itself goes back through `owner`, because callers keep it in a Ref; `owner` is left
    // untouched when nothing matches.
    std::vector<Engine::Behaviour*> behaviours;
    if (withParents)
        behaviours = object.GetComponentsInParent<Engine::Behaviour>(true);
    else
        object.GetComponents(behaviours);
    for (Engine::Behaviour* behaviour : behaviours)
        if (T* found = dynamic_cast<T*>(behaviour)) {
            owner = behaviour;
            return found;
        }
    return nullptr;
}

}  // namespace

void MinionCityWalker::Awake() {
    animator = GetComponent<Engine::Animator>();
    agent = GetComponent<Engine::NavMeshAgent>();
    // The event is shared by all opponents and outlives this minion, so OnDestroy has to take the
    // handler off again.
    IOpponentCharacter::OnCharacterDeath.Add(this, &MinionCityWalker::OnOpponentDeath);
}

void MinionCityWalker::OnDestroy() {
    IOpponentCharacter::OnCharacterDeath.Remove(this, &MinionCityWalker::OnOpponentDeath);
}

void MinionCityWalker::Initialize(CityDisplay& cityDisplay, Pathway& startPathway) {
    display = &cityDisplay;
    visitedPathways.assign(1, &startPathway);
    player = nullptr;
    playerObject.Reset();
    opponent = nullptr;
    opponentObject.Reset();
    opponentRecorded = false;
    // Set before the choice below, because SetNextDestination returns early on a crossroad without
    // links; the minion then still has its start as destination.
    currentDestination = &startPathway;
    SetNextDestination(startPathway);
    SetRoamingState();
}

// Only the spawn crossroad is ever remembered: the minion avoids it until a dead end sends it back.
void MinionCityWalker::SetNextDestination(const Pathway& current) {
    const auto& links = current.connectedPathways;
    if (links.empty()) return;
    // Two passes give each unvisited link the same chance without building a list: count them,
    // draw a number, then walk to that one. With links A, B, C and A visited there are 2
    // candidates; a draw of 1 passes B and settles on C.
    int candidates = 0;
    for (const Pathway* link : links)
        candidates +=
            std::find(visitedPathways.begin(), visitedPathways.end(), link) == visitedPathways.end();
    if (candidates == 0) {
        // Nothing refills the list until the next Initialize, so after the first dead end every
        // link is open to choice.
        visitedPathways.clear();
        currentDestination =
            links[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(links.size())))];
        return;
    }
    int pick = Engine::Random::Range(0, candidates);
    for (Pathway* link : links) {
        if (std::find(visitedPathways.begin(), visitedPathways.end(), link) != visitedPathways.end())
            continue;
        if (pick-- == 0) {
            currentDestination = link;
            return;
        }
    }
}

void MinionCityWalker::Trigger(const char* name) {
    // An animator without this trigger is passed over; the state change itself still holds.
    if (Engine::Animator* body = animator.get(); body && body->HasParameter(name)) body->SetTrigger(name);
}

void MinionCityWalker::SetRoamingState() {
    currentState = MinionState::Roaming;
    timeIdling = 0.f;
    currentMoveSpeed = Engine::Random::Range(minMoveSpeed, maxMoveSpeed);
    agentHeading = nullptr;  // sent again at the new speed
    Trigger("Walk");
}

void MinionCityWalker::SetIdlingState() {
    currentState = MinionState::Idling;
    currentPauseDuration = Engine::Random::Range(minPauseDuration, maxPauseDuration);
    StopWalking();
    Trigger("Idle");
}

void MinionCityWalker::SetScaredState() {
    currentState = MinionState::Scared;
    StopWalking();
    Trigger("Scare");
}

void MinionCityWalker::SetCheeringState() {
    currentState = MinionState::Cheering;
    StopWalking();
    static constexpr const char* kCheers[3] = {"Cheer", "Cheer_2", "Cheer_3"};
    Trigger(kCheers[Engine::Random::Range(0, 3)]);
}

Engine::Vector3 MinionCityWalker::DestinationPosition() const {
    // With no display, destination or spawned piece the minion's own position is the answer. The
    // distance is then zero, so the crossroad counts as reached and a next one is chosen.
    const Engine::GameObject* piece =
        display && currentDestination ? currentDestination->instance.get() : nullptr;
    return piece ? piece->transform().position() : transform().position();
}

// On the navigation mesh the minion stands on the cell tops, below the lifted crossroad pieces, so the
// arrival is measured across the ground there.
bool MinionCityWalker::ArrivedAtDestination() const {
    // An offset of (0.2, 0.5, 0.1) is about 0.55 long and not yet an arrival; with the height
    // dropped it is about 0.22, below the 0.3 limit.
    Engine::Vector3 offset = DestinationPosition() - transform().position();
    if (const Engine::NavMeshAgent* walker = agent.get(); walker && walker->isOnNavMesh()) offset.y = 0.f;
    return offset.magnitude() < kArrivalDistance;
}

void MinionCityWalker::Update() {
    if (!display) return;
    const float dt = Engine::Time::deltaTime();
    switch (currentState) {
        case MinionState::Roaming:
            if (ArrivedAtDestination()) {
                if (Engine::Random::value() < pauseProbability) SetIdlingState();
                // The next crossroad is chosen even when a pause has just begun. Otherwise the
                // minion would wake up still standing at its destination and arrive there a second
                // time.
                if (currentDestination) SetNextDestination(*currentDestination);
                return;
            }
            Walk(dt);
            break;
        case MinionState::Idling:
            if (FinishedIdling()) SetRoamingState();
            timeIdling += dt;
            break;
        case MinionState::Scared:
            if (const Engine::Behaviour* threat = OpponentBehaviour()) Face(threat->transform().position());
            break;
        case MinionState::Cheering:
            if (const Engine::Behaviour* hero = playerObject.get()) Face(hero->transform().position());
            break;
    }
}

void MinionCityWalker::Walk(float dt) {
    const Engine::Vector3 target = DestinationPosition();
    if (Engine::NavMeshAgent* walker = agent.get();
        walker && walker->isActiveAndEnabled() && walker->isOnNavMesh()) {
        // The agent gets its order once per crossroad, not every frame. A refused destination
        // leaves `agentHeading` unchanged, so the next frame tries again. Speed is passed on only
        // here, which is why a new roaming speed has to clear the heading first.
        if (agentHeading != currentDestination) {
            walker->speed = currentMoveSpeed;
            walker->SetIsStopped(false);
            if (walker->SetDestination(target)) agentHeading = currentDestination;
        }
        return;
    }
    const Engine::Vector3 position = transform().position();
    const Engine::Vector3 direction = (target - position).normalized();
    // The step never exceeds the distance left, so the minion cannot overshoot and swing back: at
    // speed 2 and a 0.1 s frame it could go 0.2, but with 0.15 left it goes 0.15.
    const float step = std::min(currentMoveSpeed * dt, (target - position).magnitude());
    transform().SetPosition(position + direction * step);
    Face(target);
}

// The agent would follow its path by itself even though Update no longer calls Walk, so the path
// is dropped. The cleared heading makes the next Walk send it out again.
void MinionCityWalker::StopWalking() {
    if (Engine::NavMeshAgent* walker = agent.get();
        walker && walker->isActiveAndEnabled() && walker->isOnNavMesh())
        walker->ResetPath();
    agentHeading = nullptr;
}

void MinionCityWalker::Face(const Engine::Vector3& target) {
    const Engine::Vector3 direction = (target - transform().position()).normalized();
    // Standing exactly on the target gives no direction to look in, so the old rotation stays.
    if (direction != Engine::Vector3::zero())
        transform().SetRotation(Engine::Quaternion::LookRotation(direction));
}

void MinionCityWalker::OnTriggerEnter(Engine::Collider& other) {
    const Engine::GameObject& object = other.gameObject();
    // The first hero found is kept until he leaves. Parents are searched too, as the collider may
    // sit on a child of the character.
    if (!playerObject) {
        Engine::Behaviour* owner = nullptr;
        if ((player = FindOn<IPlayerCharacter>(object, true, owner))) {
            playerObject = owner;
            if (currentState == MinionState::Roaming || currentState == MinionState::Idling)
                SetCheeringState();
        }
    }
    if (!opponentRecorded) {
        Engine::Behaviour* owner = nullptr;
        IOpponentCharacter* found = FindOn<IOpponentCharacter>(object, true, owner);
        // A dead opponent is not recorded and frightens nobody.
        if (found && !found->IsDead()) {
            opponent = found;
            opponentObject = owner;
            opponentRecorded = true;
            if (currentState != MinionState::Scared) SetScaredState();
        }
    }
}

// Leaving is heard on the collider's own object only.
void MinionCityWalker::OnTriggerExit(Engine::Collider& other) {
    const Engine::GameObject& object = other.gameObject();
    Engine::Behaviour* owner = nullptr;
    if (FindOn<IPlayerCharacter>(object, false, owner)) {
        player = nullptr;
        playerObject.Reset();
        // Only a cheering minion goes back to roaming here; one that is scared stays so when the
        // hero walks off.
        if (currentState == MinionState::Cheering) SetRoamingState();
    }
    if (FindOn<IOpponentCharacter>(object, false, owner)) {
        opponent = nullptr;
        opponentObject.Reset();
        opponentRecorded = false;
        if (currentState == MinionState::Scared) SetRoamingState();
    }
}

void MinionCityWalker::OnOpponentDeath(IOpponentCharacter& dead) {
    // Every minion hears every death, so only the recorded opponent's counts. The pointers are
    // compared by address and never followed.
    if (opponentRecorded && &dead == opponent) SetRoamingState();
}
