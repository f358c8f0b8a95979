/*
 * Switches opponents' objects on and off by comparing the grid node each one stands in with the
 * nodes under the activator rectangle. Registering creates an owned record, and the index, group,
 * grid and waiting list hold raw pointers to it until it is unregistered. Each Update first
 * settles records that are not sleeping against the previous frame's activated nodes, then
 * computes the new node set and handles nodes that left or entered it. The manager's state changes
 * go through SetOpponentState, which keeps the waiting list in step with the records.
 */
#include "Game/Characters/OpponentManager.h"

#include <algorithm>
#include <typeindex>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/Screen.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/OpponentCharacterController.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Z_External/QuorvelFramework/Profile/Profiler.h"

ENGINE_REGISTER_TYPE(OpponentManager, Engine::Behaviour, "OpponentManager")

namespace {

using Opponent = OpponentManager::Opponent;
using State = Opponent::State;

// The AI states in which an opponent may be put to sleep: idle and patrol (a retreating one is not).
bool InSleepableState(const OpponentCharacterController& controller) {
    // Looked up once, on the first call. The result is dereferenced unchecked, so both names must
    // be registered by then; renaming a state's registration breaks this lookup.
    static const std::type_index idle = Engine::TypeRegistry::Find("IdleState")->type;
    static const std::type_index patrol = Engine::TypeRegistry::Find("PatrolState")->type;
    const StateMachine* machine = controller.StateMachine();
    // Without a machine or a current state there is no behaviour to interrupt, so sleep is
    // allowed.
    if (!machine || !machine->currentState()) return true;
    const std::type_index current = machine->CurrentStateType();
    return current == idle || current == patrol;
}

}  // namespace

// ---- Records ---------------------------------------------------------------------------------------------

Opponent::Opponent(OpponentCharacter& opponent)
    : character(&opponent),
      controller(opponent.GetComponent<OpponentCharacterController>()),
      currentState(opponent.gameObject().activeInHierarchy() ? State::Awake : State::Sleeping) {}

// The new state is stored before the object is switched, so code run by SetActive already sees it.
// Awake to WaitingForSleep and back leaves the object alone, since it is active in both.
void Opponent::SetState(State state) {
    if (state == currentState) return;
    const State previous = currentState;
    currentState = state;
    if (previous != State::Sleeping && state != State::Sleeping) return;
    if (OpponentCharacter* opponent = character.get())
        opponent->gameObject().SetActive(state != State::Sleeping);
}

// The grid files records by this position, so a missing record or character counts as standing at
// the origin.
Engine::Vector3 Opponent::GetPosition(const Opponent* opponent) {
    const OpponentCharacter* character = opponent ? opponent->Character() : nullptr;
    return character ? character->transform().position() : Engine::Vector3::zero();
}

// The plain average of the members' positions; the empty case returns early to avoid dividing by
// zero.
Engine::Vector3 OpponentManager::Group::Position() const {
    if (members.empty()) return Engine::Vector3::zero();
    Engine::Vector3 sum = Engine::Vector3::zero();
    for (const Opponent* member : members) sum = sum + Opponent::GetPosition(member);
    return sum / static_cast<float>(members.size());
}

void OpponentManager::Group::AddOpponent(Opponent& opponent) {
    members.push_back(&opponent);
}

// The last remaining member loses its group pointer but stays in the list. Removing B from {A, B}
// leaves A listed while A.GetGroup() is null.
void OpponentManager::Group::RemoveOpponent(Opponent& opponent) {
    opponent.LeaveGroup();
    std::erase(members, &opponent);
    if (members.size() == 1) members.front()->LeaveGroup();
}

// ---- Manager ---------------------------------------------------------------------------------------------

OpponentManager::OpponentManager() = default;
OpponentManager::~OpponentManager() = default;

// Records registered before the grid existed are filed now. A hero found in the scene replaces the
// authored activator; otherwise the authored one stays.
void OpponentManager::SingletonAwake() {
    grid = std::make_unique<Grid>(
        gridNodeSize, [](Opponent* const& o) { return Opponent::GetPosition(o); }, Engine::Vector3::zero());
    for (const auto& opponent : opponents) grid->AddObject(opponent.get());
    if (PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>()) activator = &hero->gameObject();
}

Opponent* OpponentManager::FindRecord(const OpponentCharacter* character) const {
    auto found = index.find(character);
    return found == index.end() ? nullptr : found->second;
}

const Opponent* OpponentManager::Find(const OpponentCharacter* character) const {
    return FindRecord(character);
}

// Null and already registered characters are ignored. Records are held by unique_ptr, so the raw
// pointers handed out below stay valid when the vector grows.
void OpponentManager::RegisterOpponent(OpponentCharacter* character) {
    if (!character || FindRecord(character)) return;
    opponents.push_back(std::make_unique<Opponent>(*character));
    Opponent& record = *opponents.back();
    index.emplace(character, &record);
    if (const OpponentGroupController* owner = character->Group()) {
        // The first member registered for an owner creates the group record; later ones find it
        // under the same key.
        std::unique_ptr<Group>& group = groups[owner];
        if (!group) group = std::make_unique<Group>();
        group->AddOpponent(record);
        record.JoinGroup(group.get());
    }
    Grid::GridNode* node = nullptr;
    if (grid) {
        grid->AddObject(&record);
        node = grid->RetrieveNode(&record);
    }
    // One that arrives in a node already under the rectangle would otherwise sleep beside the hero.
    if (node && NodeActivated(node))
        Enable(record);
    else
        SetOpponentState(record, State::Sleeping);
}

// The group, waiting list, grid and index drop their raw pointers before the last line frees the
// record.
void OpponentManager::UnregisterOpponent(OpponentCharacter* character) {
    Opponent* record = FindRecord(character);
    if (!record) return;
    if (Group* group = record->GetGroup()) group->RemoveOpponent(*record);
    // A last member left ungrouped is still listed by its group record.
    for (auto& [owner, group] : groups) group->RemoveListed(*record);
    std::erase(waitingToSleep, record);
    if (grid) grid->RemoveObject(record);
    index.erase(character);
    std::erase_if(opponents, [&](const std::unique_ptr<Opponent>& o) { return o.get() == record; });
}

// Puts everyone to sleep at once, without the readiness checks. Clearing the node set makes the
// nodes under the rectangle count as newly entered after re-enabling, which wakes their opponents
// again.
void OpponentManager::DisableManager() {
    for (const auto& opponent : opponents) SetOpponentState(*opponent, State::Sleeping);
    activatedNodes.clear();
    isEnabled = false;
}

// The rectangle lies on the ground plane, so its y holds world z. With the default size and offset
// and an activator at x 10, z 20, the centre is (10, 27.5) and the rectangle starts at (-7.5,
// 2.5), covering z from 2.5 to 52.5.
Engine::Rect OpponentManager::GetActivatorRect() const {
    const Engine::GameObject* follow = activator.get();
    if (!follow) return {};
    const Engine::Vector3 at = follow->transform().position();
    const float cx = at.x + activatorOffset.x;
    const float cz = at.z + activatorOffset.y;
    return {cx - activatorSize.x * 0.5f, cz - activatorSize.y * 0.5f, activatorSize.x, activatorSize.y};
}

// A record is in waitingToSleep exactly while its state is WaitingForSleep. The early return
// prevents a second entry when the same state is set again.
void OpponentManager::SetOpponentState(Opponent& opponent, State state) {
    if (opponent.CurrentState() == state) return;
    if (opponent.CurrentState() == State::WaitingForSleep) std::erase(waitingToSleep, &opponent);
    opponent.SetState(state);
    if (state == State::WaitingForSleep) waitingToSleep.push_back(&opponent);
}

bool OpponentManager::NodeActivated(const Grid::GridNode* node) const {
    return node && std::find(activatedNodes.begin(), activatedNodes.end(), node) != activatedNodes.end();
}

// A dead opponent that will not respawn may sleep whatever its group is doing; one that will
// respawn must stay active. The living go through the full group check.
bool OpponentManager::CanDisable(const Opponent& opponent) const {
    const OpponentCharacter* character = opponent.Character();
    if (!character) return true;
    if (character->IsDead()) return !character->WillRespawn();
    return ReadyToSleep(opponent, true);
}

// With checkGroup set, every other member must be ready too; they are asked with it cleared, which
// stops the recursion after one level. In that inner call a member standing in an activated node
// refuses, so one member near the hero keeps the whole group up.
bool OpponentManager::ReadyToSleep(const Opponent& opponent, bool checkGroup) const {
    const Group* group = opponent.GetGroup();
    if (group && checkGroup)
        for (const Opponent* member : group->MemberList())
            if (member != &opponent && !ReadyToSleep(*member, false)) return false;
    const OpponentCharacter* character = opponent.Character();
    if (!character) return true;
    if (character->IsDead() && character->WillRespawn()) return false;
    if (group && !checkGroup && grid && NodeActivated(grid->RetrieveNode(const_cast<Opponent*>(&opponent))))
        return false;
    const OpponentCharacterController* controller = opponent.Controller();
    return !controller || InSleepableState(*controller);
}

// An opponent that is not ready waits alone, its group mates keeping their state. Once it may
// sleep, the whole group is put to sleep together.
void OpponentManager::Disable(Opponent& opponent) {
    if (!CanDisable(opponent)) {
        SetOpponentState(opponent, State::WaitingForSleep);
        return;
    }
    if (const Group* group = opponent.GetGroup()) {
        for (Opponent* member : group->MemberList()) SetOpponentState(*member, State::Sleeping);
        return;
    }
    SetOpponentState(opponent, State::Sleeping);
}

void OpponentManager::Enable(Opponent& opponent) {
    if (const Group* group = opponent.GetGroup()) {
        for (Opponent* member : group->MemberList()) SetOpponentState(*member, State::Awake);
        return;
    }
    SetOpponentState(opponent, State::Awake);
}

void OpponentManager::Update() {
    if (!isEnabled || !grid) return;
    auto scope = Quorvel::Profiler::ProfileScope("Update characters");
    // The size is read again on each pass and the record lives on the heap, so a list that grows
    // during the loop does no harm.
    for (size_t i = 0; i < opponents.size(); ++i) {
        Opponent& opponent = *opponents[i];
        if (opponent.CurrentState() == State::Sleeping) continue;
        // Sleepers were skipped above, so only records that can move are filed again.
        Grid::GridNode* node = grid->RefreshObject(&opponent);
        const bool active = NodeActivated(node);
        if (!active) Disable(opponent);
        // Waiting records are retried each frame until the fight or respawn that held them up is
        // over.
        if (opponent.CurrentState() != State::WaitingForSleep || !ReadyToSleep(opponent, true)) continue;
        // Ready again inside the rectangle: it stays up beside the hero instead of sleeping there.
        if (active)
            Enable(opponent);
        else
            Disable(opponent);
    }
    RegisterActivatedNodes();
}

// Only nodes that changed sides are handled. Leaving nodes come first, so a group spread over a
// leaving and an entering node ends up awake. NodeActivated still answers from the old set until
// the swap.
void OpponentManager::RegisterActivatedNodes() {
    if (!activator) return;
    grid->RetrieveNodes(GetActivatorRect(), nextNodes);
    auto listed = [](const std::vector<Grid::GridNode*>& nodes, const Grid::GridNode* node) {
        return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
    };
    for (Grid::GridNode* node : activatedNodes) {
        if (listed(nextNodes, node)) continue;
        // The items are copied so that the loop does not depend on the node's own list staying
        // unchanged while objects are switched.
        nodeScratch.assign(node->items.begin(), node->items.end());
        for (Opponent* opponent : nodeScratch) Disable(*opponent);
    }
    for (Grid::GridNode* node : nextNodes) {
        if (listed(activatedNodes, node)) continue;
        nodeScratch.assign(node->items.begin(), node->items.end());
        for (Opponent* opponent : nodeScratch) Enable(*opponent);
    }
    activatedNodes.swap(nextNodes);
}

size_t OpponentManager::CountOf(State state) const {
    return static_cast<size_t>(std::count_if(opponents.begin(), opponents.end(), [&](const auto& opponent) {
        return opponent->CurrentState() == state;
    }));
}

// The figure in brackets counts the dead among the waiting. The three states add up to the total,
// as in 4 + 1 + 7 = 12.
std::string OpponentManager::CounterLine() const {
    const size_t awake = CountOf(State::Awake);
    const size_t sleeping = CountOf(State::Sleeping);
    size_t deadWaiting = 0;
    for (const Opponent* opponent : waitingToSleep)
        if (opponent->Character() && opponent->Character()->IsDead()) ++deadWaiting;
    return "[" + std::to_string(opponents.size()) + " Opponents] Awake : " + std::to_string(awake) +
           ", Waiting : " + std::to_string(waitingToSleep.size()) + " (" + std::to_string(deadWaiting) +
           ") Sleeping : " + std::to_string(sleeping);
}

void OpponentManager::OnGUI() {
    if (!displayDebugInterface) return;
    const float width = static_cast<float>(Engine::Screen::width());
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    // The text height is 1.7 percent of the screen: 1080 pixels give 18.36, cut to font size 18.
    const float height = screenHeight * 1.7f / 100.f;
    Engine::GUIStyle style;
    style.fontSize = static_cast<int>(height);
    style.alignment = Engine::TextAnchor::LowerRight;
    Engine::GUI::Label({0.f, screenHeight - height, width, height}, CounterLine(), style);
}
