#include "App/Demo/BelongingsDemo.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Engine/Timeline/PlayableDirector.h"
#include "Game/City/CharacterStat.h"
#include "Game/City/Chest.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/MinionCage.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/World/Director.h"
#include "Game/World/PlayerInterface.h"
#include "Game/World/SaveManager.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace Demo {
namespace {

// Stands in for the hero while the scene has none: keeps the bonuses it is given.
class BelongingsHero : public Engine::Behaviour, public IPlayerCharacter {
public:
    std::vector<std::string> bonuses;

    void AddAttackPowerBonus(float v) override { Note("attack power", v); }
    void AddAttackSpeedBonus(float v) override { Note("attack speed", v); }
    void AddCriticalChanceBonus(float v) override { Note("critical chance", v); }
    void AddCriticalBonus(float v) override { Note("critical power", v); }
    void AddDefenseBonus(float v) override { Note("defense", v); }
    void AddHarvestSpeedBonus(float v) override { Note("harvest speed", v); }
    void AddMaxHealthBonus(float v) override { Note("max health", v); }
    void AddMoveSpeedBonus(float v) override { Note("move speed", v); }
    void AddProjectileSpeedBonus(float v) override { Note("projectile speed", v); }
    void UnlockCriticalStrike() override { bonuses.push_back("critical strike unlocked"); }
    EquipmentKind KindOf(const Engine::GameObject&) const override { return EquipmentKind::None; }
    void AddEquipment(Engine::GameObject&) override {}
    void Equip(Engine::GameObject&) override {}

private:
    void Note(const char* bonus, float value) {
        bonuses.push_back(std::string(bonus) + " +" + Engine::Text::General(value));
    }
};

Engine::Behaviour* FindHero() {
    for (Engine::Behaviour* behaviour : Engine::FindObjectsOfType<Engine::Behaviour>())
        if (dynamic_cast<IPlayerCharacter*>(behaviour)) return behaviour;
    return nullptr;
}

// A hero with a wallet for the chests' resources, standing away from every chest.
Engine::Behaviour& MakeStandInHero() {
    Engine::GameObject& root = Engine::GameObject::Create("BelongingsHero");
    root.transform().SetPosition({4.f, 0.f, 6.f});
    root.AddComponent<Engine::Rigidbody>().isKinematic = true;
    root.AddComponent<Engine::SphereCollider>().radius = 0.4f;
    auto& hero = root.AddComponent<BelongingsHero>();
    Engine::GameObject& walletObject = Engine::GameObject::Create("HeroWallet", &root.transform());
    auto& wallet = walletObject.AddComponent<ResourcesContainer>();
    wallet.initializeExternally = true;
    wallet.AddResourceSlot(Resource::ResourceType::Stone, 50, 0);
    wallet.AddResourceSlot(Resource::ResourceType::Topaz, 10, 0);
    return hero;
}

const char* AutoSaves() {
    if (!SaveManager::IsValid()) return "without a save manager";
    switch (SaveManager::Instance()->PersistentDataAutoSave()) {
        case SaveManager::TriggerSave::All:
            return "on";
        case SaveManager::TriggerSave::None:
            return "off";
        default:
            return "as authored";
    }
}

float openedAt = 0.f;

std::string Since() {
    return Engine::Text::Format(Engine::Time::time() - openedAt, "F2") + " s";
}

void Line(const std::string& text) {
    std::printf("    %s: %s\n", Since().c_str(), text.c_str());
}

bool RunUntil(const std::function<bool()>& done, float frameTime, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) Engine::Application::Tick(frameTime);
    return done();
}

void OpenChest(Chest& chest, Engine::Behaviour& hero, float frameTime) {
    const std::string name = chest.gameObject().name();
    std::printf("  %s (%s):\n", name.c_str(),
                dynamic_cast<MinionCage*>(&chest)                 ? "minion cage"
                : dynamic_cast<ChestContentKey*>(chest.Content()) ? "key chest"
                                                                  : "resource chest");
    openedAt = Engine::Time::time();
    bool given = !chest.Content();
    std::vector<Engine::EventToken> tokens;
    tokens.push_back(chest.OnStartOpen.Add([] {
        Line(std::string("pressed: automatic saves ") + AutoSaves() +
             ", the hero walks to the opening spot at " + Engine::Text::General(Chest::kWalkSpeed) +
             " and turns at " + Engine::Text::General(Chest::kTurnSpeed));
    }));
    tokens.push_back(chest.UnlockShortcut.Add(
        [](bool inPlay) { Line(std::string("shortcut unlocked") + (inPlay ? "" : " (at load)")); }));
    tokens.push_back(chest.OnOpened.Add([] { Line("opened"); }));
    if (ChestContent* content = chest.Content())
        tokens.push_back(content->OnContentGiven.Add([&given] {
            given = true;
            Line("content given");
        }));

    // Into the chest's trigger: the physics step reports the hero and the chest offers its button.
    Engine::Vector3 spot = chest.transform().position();
    spot.z -= 1.f;
    spot.y = hero.transform().position().y;
    hero.transform().SetPosition(spot);
    bool offered = false;
    const Engine::EventToken shown = PlayerInterface::RegisterInterfaceEvent(
        Chest::ChestButtonShow, &chest, [&offered](const InterfaceEvent&) {
            offered = true;
            Line("the open button shows");
        });
    if (!RunUntil([&] { return offered; }, frameTime, 30)) {
        std::printf("    the open button never showed\n");
        return;
    }
    PlayerInterface::TriggerEvent(Chest::OpenChestEvent);
    RunUntil([&] { return chest.IsOpened() && !chest.IsOpening() && given; }, frameTime, 900);
    Line(std::string("automatic saves ") + AutoSaves());
    // The level slot is written by a worker; the next chest waits for it, so every run prints the same.
    Engine::TaskScheduler::WaitForIdle();
    PlayerInterface::UnregisterInterfaceEvent(Chest::ChestButtonShow, shown);
    chest.OnStartOpen.Remove(tokens[0]);
    chest.UnlockShortcut.Remove(tokens[1]);
    chest.OnOpened.Remove(tokens[2]);
    if (tokens.size() > 3) chest.Content()->OnContentGiven.Remove(tokens[3]);
}

}  // namespace

void DriveBelongings(float frameTime) {
    std::printf("belongings:\n");
    Engine::Behaviour* hero = FindHero();
    const bool standIn = !hero;
    if (standIn) hero = &MakeStandInHero();
    std::printf("  hero: %s%s\n", hero->gameObject().name().c_str(), standIn ? " (stand-in)" : "");
    PlayerGlobalState* global = PlayerGlobalState::IsValid() ? PlayerGlobalState::Instance() : nullptr;
    // The global state made its stat list when it started; a stand-in hero came later.
    if (global && standIn) global->Initialize();
    ResourcesContainer* wallet = hero->gameObject().GetComponentInChildren<ResourcesContainer>(true);

    Director* director = Engine::FindObjectOfType<Director>();
    std::vector<std::function<void()>> undo;
    if (director) {
        auto signal = [&](Director::DirectorEvent& event, const char* text) {
            const Engine::EventToken token = event.Add([text] { Line(text); });
            undo.push_back([&event, token] { event.Remove(token); });
        };
        signal(director->OnPlayChestAnim, "signal: the lid opens");
        signal(director->OnGiveChestContent, "signal: give the content");
        signal(director->OnChestOpenTimelineFinished, "signal: the sequence ends");
        const Engine::EventToken reveal =
            director->OnKeyReveal.Add([](const std::string& key) { Line("the key reveal shows " + key); });
        undo.push_back([director, reveal] { director->OnKeyReveal.Remove(reveal); });
        for (Engine::PlayableDirector* sequence :
             {director->ChestOpeningDirector(), director->ChestOpeningKeyDirector(),
              director->MinionCageDirector()})
            if (sequence) {
                const Engine::EventToken token = sequence->played.Add([](Engine::PlayableDirector& played) {
                    Line("faces the chest; sequence " + played.gameObject().name() + " plays");
                });
                undo.push_back([sequence, token] { sequence->played.Remove(token); });
            }
    }
    {
        using Quorvel::Save::SaveSystem;
        const Engine::EventToken token = SaveSystem::OnPersistentSaveAsync.Add(
            [](const SaveSystem::SaveOperationPtr&) { Line("gameplay save of the level slot"); });
        undo.push_back([token] { SaveSystem::OnPersistentSaveAsync.Remove(token); });
    }
    if (wallet) {
        const Engine::EventToken token =
            wallet->OnAddResource.Add([wallet](Resource::ResourceType kind, int amount) {
                Line("+" + std::to_string(amount) + " " + Resource::TypeName(kind) + " booked (" +
                     std::to_string(wallet->GetCurrentAmount(kind)) + "/" +
                     std::to_string(wallet->GetMaxAmount(kind)) + ")");
            });
        undo.push_back([wallet, token] { wallet->OnAddResource.Remove(token); });
    }

    for (const char* name : {"KeyChest", "ResourceChest", "MinionCage"}) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        Chest* chest = object ? object->GetComponent<Chest>() : nullptr;
        if (chest)
            OpenChest(*chest, *hero, frameTime);
        else
            std::printf("  no %s in the scene\n", name);
    }
    for (const auto& step : undo) step();

    if (PlayerLevelState::IsValid()) {
        std::string keys;
        for (const InventoryItem* item : PlayerLevelState::Instance()->GetInventory().Items())
            keys += (keys.empty() ? "" : ", ") + item->ItemId() + " (" + item->ItemIconId() + ")";
        std::printf("  level inventory: %s\n", keys.empty() ? "empty" : keys.c_str());
    }
    StatsList* stats = global ? global->GetStatsList() : nullptr;
    if (!stats) {
        std::printf("  no stat list\n");
        return;
    }
    stats->AddStat<PlayerStats::HealthStat>();
    stats->AddStat<PlayerStats::HealthStat>();
    stats->AddStat<PlayerStats::CriticalStrikeStat>();
    stats->AddStat<PlayerStats::CriticalPowerStat>();
    stats->AddStat<PlayerStats::MoveSpeedStat>();
    std::string levels;
    for (const CharacterStat* stat : stats->Stats())
        levels += (levels.empty() ? "" : ", ") + stat->ClassName() + " " + std::to_string(stat->Count());
    std::printf("  stats: %s\n", levels.c_str());
    if (auto* recorder = dynamic_cast<BelongingsHero*>(hero)) {
        std::string bonuses;
        for (const std::string& bonus : recorder->bonuses) bonuses += (bonuses.empty() ? "" : ", ") + bonus;
        std::printf("  hero bonuses from the stats: %s\n", bonuses.c_str());
    }
}

}  // namespace Demo
