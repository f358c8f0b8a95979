/*
 * Provides the scene and the helpers for testing chests and cages, from the button press to the
 * content handed out. MakeScene builds the hero, wallet, managers, pools and director, and must
 * run before helpers that read its pointers, such as Keys or ActivePickups. Timeline markers send
 * signals through a receiver to the director, whose events are written to `journal` together with
 * button and chest events, so a test can compare their order. Walks and turns are recorded apart,
 * in the controller's `calls`, and wait there until the test finishes them.
 */
#pragma once
// A small level for the hero's belongings: a hero with a wallet and a scripted controller, the level and
// save managers, and a director whose chest, key-chest and cage sequences signal the lid at 0.2 s, the
// content at 0.4 s and their end at 1 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Engine/Timeline/SignalAsset.h"
#include "Engine/Timeline/SignalReceiver.h"
#include "Engine/Timeline/TimelineAsset.h"
#include "Game/City/Chest.h"
#include "Game/City/IPlayerController.h"
#include "Game/City/MinionCage.h"
#include "Game/City/PickableObject.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Game/World/Director.h"
#include "Game/World/PersistentLevelData.h"
#include "Game/World/PlayerInterface.h"
#include "Game/World/SaveManager.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {

// Records each walk and turn; the test ends them with Finish(), as the hero's arrival would.
class ScriptedController : public Engine::Behaviour, public IPlayerController {
public:
    std::vector<std::string> calls;
    // Holds one callback only: a new walk or turn replaces one that was not finished.
    std::function<void()> pending;

    void MoveToward(const Engine::Vector3& to, float speed, bool disableMove, bool enableMoveAtEnd,
                    std::function<void()> callback) override {
        calls.push_back("walk to " + Describe(to) + " at " + Engine::Text::Format(speed, "G") +
                        Flags(disableMove, enableMoveAtEnd));
        pending = std::move(callback);
    }
    void LookAt(const Engine::Vector3& at, float speed, bool disableMoveAtStart, bool enableMoveAtEnd,
                std::function<void()> callback) override {
        calls.push_back("turn to " + Describe(at) + " at " + Engine::Text::Format(speed, "G") +
                        Flags(disableMoveAtStart, enableMoveAtEnd));
        pending = std::move(callback);
    }
    void Finish() {
        // The callback is taken out and the field cleared before it runs, because it may itself
        // order the next walk or turn. Clearing afterwards would throw that new callback away.
        auto done = std::move(pending);
        pending = nullptr;
        // With nothing pending, or an order given without a callback, Finish does nothing.
        if (done) done();
    }

private:
    static std::string Describe(const Engine::Vector3& v) {
        return "(" + Engine::Text::Format(v.x, "G") + ", " + Engine::Text::Format(v.y, "G") + ", " +
               Engine::Text::Format(v.z, "G") + ")";
    }
    // Both flags set give ", move off, move back"; with neither set the recorded call ends after
    // the speed.
    static std::string Flags(bool atStart, bool atEnd) {
        return std::string(atStart ? ", move off" : "") + (atEnd ? ", move back" : "");
    }
};

class BelongingsWorld : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        // Handlers are registered through static calls and not on a scene object, so earlier ones
        // are dropped before this test adds its own.
        PlayerInterface::ClearEvents();
        for (const char* id : {"ChestButtonShow", "ChestButtonHide"})
            PlayerInterface::RegisterInterfaceEvent(
                id, nullptr, [this](const InterfaceEvent& e) { journal.push_back(e.Id()); });
    }
    void TearDown() override {
        // The handlers registered in SetUp capture this fixture, so they must be gone before it is
        // destroyed.
        PlayerInterface::ClearEvents();
        World::TearDown();
    }

    // The hero at (0, 0.5, 4) with a wallet of `stoneRoom` Stone and room for 10 Topaz, a controller when
    // asked, the save managers and the director.
    void MakeScene(bool withController = true, int stoneRoom = 10) {
        Make("Interface").AddComponent<PlayerInterface>();
        GameObject& heroObject = Make("Hero");
        heroObject.transform().SetPosition({0.f, 0.5f, 4.f});
        hero = &heroObject.AddComponent<FakeHero>();
        heroCollider = &heroObject.AddComponent<Engine::SphereCollider>();
        wallet = &Make("Wallet", &heroObject.transform()).AddComponent<ResourcesContainer>();
        // Set so that the slots come from the calls below. Both start empty, and a small
        // `stoneRoom` lets a test run out of room for Stone.
        wallet->initializeExternally = true;
        wallet->AddResourceSlot(Kind::Stone, stoneRoom, 0);
        wallet->AddResourceSlot(Kind::Topaz, 10, 0);
        // Without a controller the pointer stays null, so such a test must not touch `controller`.
        if (withController) controller = &heroObject.AddComponent<ScriptedController>();
        levelState = &Make("LevelState").AddComponent<PlayerLevelState>();
        saves = &Make("SaveManager").AddComponent<SaveManager>();
        // Neither of the modes that AutoSaveOn and AutoSaveOff look for, so a test can tell a
        // later switch from the starting state.
        saves->persistentDataAutoSave = SaveManager::TriggerSave::OnExternalCall;
        MakePools();
        MakeDirector();
    }

    // Pickups and flying tokens of Stone and Topaz.
    void MakePools() {
        GameObject& poolsObject = Make("Pools");
        // Kept inactive until `resourceData` is filled, so the pools component wakes with both
        // kinds listed.
        poolsObject.SetActive(false);
        pools = &poolsObject.AddComponent<ResourcesPoolObjects>();
        for (Kind kind : {Kind::Stone, Kind::Topaz}) {
            GameObject& pickup = GameObject::CreateTemplate("Pickup " + Resource::TypeName(kind));
            pickup.AddComponent<PickableResource>().resourceType = kind;
            GameObject& token = GameObject::CreateTemplate("Token " + Resource::TypeName(kind));
            pools->resourceData.push_back({kind, &pickup, &token});
        }
        poolsObject.SetActive(true);
    }
    // Only Stone and Topaz are given pool data here, so ask for one of those two.
    int ActivePickups(Kind kind) const { return pools->RetrievePool(kind)->PickablePool().CountActive(); }
    int ActiveTokens(Kind kind) const { return pools->RetrievePool(kind)->NonPickablePool().CountActive(); }

    void MakeDirector() {
        // The signals must exist before Sequence runs, since its markers take their raw pointers.
        // A second MakeDirector call would replace them while older timelines still point to the
        // first set.
        lid = std::make_unique<Engine::SignalAsset>("PlayOpenChestAnim");
        give = std::make_unique<Engine::SignalAsset>("GiveChestContent");
        finished = std::make_unique<Engine::SignalAsset>("ChestOpenTimelineFinished");
        GameObject& directorObject = Make("Director");
        director = &directorObject.AddComponent<Director>();
        auto& receiver = directorObject.AddComponent<Engine::SignalReceiver>();
        // Ties each signal to a director method by its name as text, so a renamed method has to be
        // changed here too.
        receiver.AddReaction(*lid, *director, "PlayOpenChestAnim");
        receiver.AddReaction(*give, *director, "GiveChestContent");
        receiver.AddReaction(*finished, *director, "ChestOpenTimelineFinished");
        director->chestOpeningDirector = &Sequence("ChestOpening", directorObject);
        director->chestOpeningKeyDirector = &Sequence("ChestOpeningKey", directorObject);
        director->minionCageDirector = &Sequence("MinionCage", directorObject);
        director->OnPlayChestAnim.Add([this] { journal.push_back("signal lid"); });
        director->OnGiveChestContent.Add([this] { journal.push_back("signal content"); });
        director->OnChestOpenTimelineFinished.Add([this] { journal.push_back("signal end"); });
        director->OnKeyReveal.Add([this](const std::string& key) { journal.push_back("reveal " + key); });
    }

    // Builds one playable sequence whose signals go to `signalled`, the object carrying the
    // receiver. All sequences share the same three signals, so only the "play" line in the journal
    // tells which one ran.
    Engine::PlayableDirector& Sequence(const std::string& name, GameObject& signalled) {
        // The fixture owns the timeline and the player gets a plain pointer. Growth of the vector
        // moves the owning pointers but not the assets, so earlier players keep valid ones.
        auto& timeline = timelines.emplace_back(std::make_unique<Engine::TimelineAsset>(name));
        timeline->duration = 1.0;
        timeline->AddTrack("Signals", Engine::TimelineTrackKind::Signal).markers = {
            {0.2, lid.get()}, {0.4, give.get()}, {1.0, finished.get()}};
        auto& player = Make(name).AddComponent<Engine::PlayableDirector>();
        // Keeps the sequence still until something plays it, so a "play" line marks a real start.
        player.playOnAwake = false;
        player.playableAsset = timeline.get();
        player.SetGenericBinding("Signals", &signalled);
        player.played.Add([this, name](Engine::PlayableDirector&) { journal.push_back("play " + name); });
        return player;
    }

    // A chest at `position` whose opening spot is 1.5 in front of it.
    template <class T = Chest>
    T& MakeChest(const std::string& name, Engine::Vector3 position, std::unique_ptr<ChestContent> content) {
        GameObject& object = Make(name);
        object.transform().SetPosition(position);
        auto& trigger = object.AddComponent<Engine::SphereCollider>();
        trigger.isTrigger = true;
        GameObject& spot = Make("OpeningSpot", &object.transform());
        // The offset is local to the chest: an unturned chest at (2, 0, 0) has its spot at (2, 0,
        // 1.5).
        spot.transform().SetLocalPosition({0.f, 0.f, 1.5f});
        T& chest = object.AddComponent<T>();
        // The chest takes over the content, so a test that wants to inspect it later must go
        // through the chest.
        chest.content = std::move(content);
        chest.chestOpeningTransform = &spot.transform();
        chest.OnStartOpen.Add([this, name] { journal.push_back(name + " starts opening"); });
        chest.OnOpened.Add([this, name] { journal.push_back(name + " opened"); });
        // The flag separates an unlock during play from one made while loading, and the two get
        // different journal lines.
        chest.UnlockShortcut.Add([this, name](bool inPlay) {
            journal.push_back(name + (inPlay ? " unlocks its shortcut" : " unlocks its shortcut at load"));
        });
        return chest;
    }

    static std::unique_ptr<ChestContentKey> Key(const std::string& unlockName, ItemKey::KeyColor color) {
        auto key = std::make_unique<ChestContentKey>();
        key->unlockName = unlockName;
        key->keyColor = color;
        return key;
    }
    static std::unique_ptr<ChestContentResource> Resources(std::vector<Cost> units, float cooldown) {
        auto resources = std::make_unique<ChestContentResource>();
        resources->resources = std::move(units);
        resources->emptyingCooldown = cooldown;
        // The flight time is fixed at 0.3 s, while the caller chooses the cooldown, so tests can
        // work out when the content arrives.
        resources->movementDuration = 0.3f;
        return resources;
    }

    // Names no chest, so the chest that should answer has to be ready for the press beforehand.
    void Press() { PlayerInterface::TriggerEvent(Chest::OpenChestEvent); }

    // Lists the id of each inventory item in inventory order without filtering by type, so an item
    // that is not a key would show up too.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const InventoryItem* item : levelState->GetInventory().Items()) keys.push_back(item->ItemId());
        return keys;
    }
    bool AutoSaveOn() const { return saves->PersistentDataAutoSave() == SaveManager::TriggerSave::All; }
    bool AutoSaveOff() const { return saves->PersistentDataAutoSave() == SaveManager::TriggerSave::None; }

    std::vector<std::string> journal;
    FakeHero* hero = nullptr;
    Engine::SphereCollider* heroCollider = nullptr;
    ResourcesContainer* wallet = nullptr;
    ScriptedController* controller = nullptr;
    PlayerLevelState* levelState = nullptr;
    SaveManager* saves = nullptr;
    Director* director = nullptr;
    ResourcesPoolObjects* pools = nullptr;
    // Declared before `timelines`, so the timelines are destroyed first and their markers never
    // outlive the signals they point to.
    std::unique_ptr<Engine::SignalAsset> lid, give, finished;
    std::vector<std::unique_ptr<Engine::TimelineAsset>> timelines;
};

}  // namespace CityTesting
