#pragma once
// Keeps only the opponents near the hero running. Opponents are filed by position in square nodes on the
// ground; each frame the nodes under a fixed rectangle around the hero wake their opponents and the
// others go to sleep (their whole object inactive), but only when that is safe: not while fighting or
// waiting to respawn. Grouped opponents sleep and wake as a whole group.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"
#include "Z_External/QuorvelFramework/Utils/GridContainer.h"

class OpponentCharacter;
class OpponentCharacterController;
class OpponentGroupController;

class OpponentManager : public Quorvel::SingletonBehaviour<OpponentManager> {
public:
    class Group;

    class Opponent {
    public:
        enum class State { Awake = 0, Sleeping = 1, WaitingForSleep = 2 };

        explicit Opponent(OpponentCharacter& character);

        OpponentCharacter* Character() const { return character.get(); }
        OpponentCharacterController* Controller() const { return controller.get(); }
        OpponentManager::Group* GetGroup() const { return group; }
        State CurrentState() const { return currentState; }
        bool IsGrouped() const { return group != nullptr; }
        void JoinGroup(OpponentManager::Group* newGroup) { group = newGroup; }
        void LeaveGroup() { group = nullptr; }
        // Objects of sleepers are inactive; the rest active.
        void SetState(State state);
        static Engine::Vector3 GetPosition(const Opponent* opponent);

    private:
        Engine::Ref<OpponentCharacter> character;
        Engine::Ref<OpponentCharacterController> controller;
        OpponentManager::Group* group = nullptr;
        State currentState = State::Awake;
    };

    class Group {
    public:
        std::vector<Opponent*> Members() const { return members; }
        const std::vector<Opponent*>& MemberList() const { return members; }
        Engine::Vector3 Position() const;
        void AddOpponent(Opponent& opponent);
        // With one member left, that member is handled as ungrouped from then on.
        void RemoveOpponent(Opponent& opponent);
        // Drops the record from the list without touching any member's group.
        void RemoveListed(const Opponent& opponent) { std::erase(members, &opponent); }

    private:
        std::vector<Opponent*> members;
    };

    using Grid = Quorvel::Utils::GridContainer<Opponent*>;
    using State = Opponent::State;

    // Authored.
    float gridNodeSize = 20.f;
    Engine::Vector2 activatorSize{35.f, 50.f};
    Engine::Vector2 activatorOffset{0.f, 7.5f};
    bool displayDebugInterface = true;
    Engine::Ref<Engine::GameObject> activator;

    OpponentManager();
    ~OpponentManager() override;

    bool ShouldDontDestroyOnLoad() const override { return false; }

    void RegisterOpponent(OpponentCharacter* character);
    void UnregisterOpponent(OpponentCharacter* character);
    void DisableManager();
    void EnableManager() { isEnabled = true; }
    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool value) { isEnabled = value; }

    Engine::Rect GetActivatorRect() const;
    // The registered record of a character, or none.
    const Opponent* Find(const OpponentCharacter* character) const;
    size_t OpponentCount() const { return opponents.size(); }
    size_t WaitingCount() const { return waitingToSleep.size(); }
    size_t CountOf(State state) const;
    size_t ActivatedNodeCount() const { return activatedNodes.size(); }
    // "[12 Opponents] Awake : 4, Waiting : 1 (0) Sleeping : 7".
    std::string CounterLine() const;

    void Update() override;
    void OnGUI() override;

protected:
    void SingletonAwake() override;

private:
    Opponent* FindRecord(const OpponentCharacter* character) const;
    void SetOpponentState(Opponent& opponent, State state);
    bool CanDisable(const Opponent& opponent) const;
    bool ReadyToSleep(const Opponent& opponent, bool checkGroup) const;
    bool NodeActivated(const Grid::GridNode* node) const;
    void Disable(Opponent& opponent);
    void Enable(Opponent& opponent);
    void RegisterActivatedNodes();

    std::vector<Grid::GridNode*> activatedNodes;
    std::vector<std::unique_ptr<Opponent>> opponents;
    std::unordered_map<const OpponentCharacter*, Opponent*> index;
    std::unordered_map<const OpponentGroupController*, std::unique_ptr<Group>> groups;
    std::unique_ptr<Grid> grid;
    std::vector<Opponent*> waitingToSleep;
    bool isEnabled = true;
    // Scratch of the per-frame node refresh.
    std::vector<Grid::GridNode*> nextNodes;
    std::vector<Opponent*> nodeScratch;

    BOOST_DESCRIBE_CLASS(OpponentManager, (Quorvel::SingletonBehaviour<OpponentManager>),
                         (gridNodeSize, activatorSize, activatorOffset, displayDebugInterface, activator), (),
                         ())
};
