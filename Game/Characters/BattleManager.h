#pragma once
// The fights for the opponent cities. Each battle is one guarding group and its city: the battle is on
// while the group fights, won when the group dies (the city is conquered), and left when the hero crosses
// an exit trigger (the group gives up and recovers later). An emptied city spawns a key chest with a
// pointer arrow; the chest's opening moves the arrow to the biome door its key opens. Won battles are
// saved and restored without replaying any of it.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Game/Characters/IHaveHealth.h"
#include "Game/City/Chest.h"
#include "Game/City/OpponentCity.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"

class BattleManager;
class BiomeDoor;
class Director;
class OpponentGroupController;

// What every battle takes from its manager when the manager wakes.
struct BattleData {
    Engine::Ref<Chest> chestPrefab;
    Engine::Ref<Engine::GameObject> pointerArrowPrefab;
    Engine::Ref<Director> director;
};

class Battle {
public:
    // Authored.
    Engine::Ref<OpponentGroupController> groupController;
    std::string chestName;
    ChestContentKey chestContent;
    Engine::Ref<Engine::Transform> chestSpawn;
    Engine::Ref<OpponentCity> city;
    // Where the arrow points once the chest is open: the biome door the key opens. Its opening removes the
    // arrow.
    Engine::Ref<Engine::GameObject> biomeDoor;

    OpponentGroupController* GroupController() const { return groupController.get(); }
    const ChestContentKey& BiomeKey() const { return chestContent; }
    OpponentCity* City() const { return city.get(); }
    Chest* ChestInstance() const { return chestInstance.get(); }
    Engine::GameObject* PointerArrowInstance() const { return pointerArrowInstance.get(); }
    bool IsWon() const;

    void InitializeBattle(BattleManager& manager, const BattleData& data);
    void RegisterEvents();
    void UnregisterEvents();
    void SpawnChest();
    void SpawnPointerArrow(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                           Engine::Transform* parent);
    void DestroyPointerArrow();
    void StartConqueredCitySequence();
    void StartDestroyedCitySequence();
    void StartBiomeDoorSequence();

private:
    BiomeDoor* Door() const;

    Engine::Ref<Chest> chestPrefab;
    Engine::Ref<Engine::GameObject> pointerArrowPrefab;
    Engine::Ref<BattleManager> battleManager;
    Engine::Ref<Director> director;
    Engine::Ref<Chest> chestInstance;
    Engine::Ref<Engine::GameObject> pointerArrowInstance;

    BOOST_DESCRIBE_CLASS(Battle, (), (groupController, chestName, chestContent, chestSpawn, city, biomeDoor),
                         (), ())
};

class BattleManager : public Engine::Behaviour, public IHaveHealth, public Quorvel::Save::IPersistent {
public:
    using BattleManagerEvent = Engine::Event<Battle&>;

    BattleManagerEvent OnBattleStart;
    BattleManagerEvent OnBattleEnd;
    BattleManagerEvent OnBattleWin;

    // Authored.
    Engine::Ref<Chest> chestPrefab;
    Engine::Ref<Engine::GameObject> pointerArrowPrefab;
    std::vector<Battle> battles;

    bool BattleOn() const;
    Battle* CurrentBattle();
    OpponentGroupController* FightingGroup();
    std::vector<Battle>& Battles() { return battles; }

    float GetMaxHealth() const override;
    float GetCurrentHealth() const override;

    void ExitBattle();
    void BattleWin(OpponentGroupController& controller);

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingKey {
        std::string unlockName;
        ItemKey::KeyColor color;
    };
    const Battle* FirstBattleInCombat() const;
    float SumOverFightingGroup(bool maximum) const;
    void GrantPendingKeys();

    bool battleStarted = false;
    Battle* lastBattle = nullptr;
    bool initialized = false;
    // Battles left through an exit trigger whose end was announced then.
    std::vector<const Battle*> endAnnounced;
    // Keys of won battles to restore once every saved participant has loaded.
    std::vector<PendingKey> pendingKeys;

    BOOST_DESCRIBE_CLASS(BattleManager, (Engine::Behaviour), (chestPrefab, pointerArrowPrefab, battles), (),
                         ())
};

class ExitBattleTrigger : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;

private:
    Engine::Ref<BattleManager> battleManager;

    BOOST_DESCRIBE_CLASS(ExitBattleTrigger, (Engine::Behaviour), (), (), ())
};
