#pragma once
// The opponents' test scene: the fight scene of the characters' tests plus opponents with their own
// settings, an equipment hand, an optional brain, groups and the opponent manager. Nothing walks by a
// navigation mesh here: positions are scripted.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Layers.h"
#include "Engine/Services/AnalyticsSdk.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/OpponentCharacterController.h"
#include "Game/Characters/OpponentGroupController.h"
#include "Game/Characters/OpponentManager.h"
#include "Tests/Game/Characters/CharacterWorld.h"
#include "Z_External/QuorvelFramework/Manager/Analytics/GameAnalyticsManager.h"

namespace CharacterTesting {

class OpponentWorld : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        NamedLayer("OpponentBody", 11);
    }

    OpponentCharacterSettings& OpponentSettings(float health = 25.f) {
        opponentSettings.push_back(std::make_unique<OpponentCharacterSettings>());
        opponentSettings.back()->healthPoint = health;
        return *opponentSettings.back();
    }

    struct OpponentParts {
        OpponentCharacter* character = nullptr;
        OpponentCharacterController* brain = nullptr;
        GameObject* rig = nullptr;
    };

    // The hero without gravity: there is no ground here.
    PlayerCharacter& MakeStillHero(Vector3 position = {}) {
        PlayerCharacter& hero = MakeHero(position);
        hero.SetApplyGravity(false);
        return hero;
    }

    // An opponent on the opponents' layer with a capsule, an aim point, a rig and a hand; built inactive and
    // woken at the end, so its components are complete when it wakes.
    OpponentParts MakeOpponentParts(
        const std::string& name, Vector3 position, bool withBrain = true,
        OpponentCharacter::RespawnType respawn = OpponentCharacter::RespawnType::Default) {
        GameObject& go = Make(name);
        go.SetActive(false);
        go.SetLayer(OpponentLayer());
        go.transform().SetPosition(position);
        GameObject& aim = Make(name + "Aim", &go.transform());
        aim.transform().SetLocalPosition({0.f, 1.f, 0.f});
        GameObject& rig = Make(name + "Rig", &go.transform());
        GameObject& hand = Make(name + "Hand", &go.transform());
        go.AddComponent<Engine::CapsuleCollider>();
        go.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
        auto& manager = go.AddComponent<EquipmentManager>();
        manager.equipmentSockets.push_back({"Hand", &hand.transform()});
        auto& opponent = go.AddComponent<OpponentCharacter>();
        opponent.characterSettings = &OpponentSettings();
        opponent.weaponAimTarget = &aim.transform();
        opponent.lineOfSightMask = 1 << WallLayer();
        opponent.enemyLayerMask = 1 << PlayerLayer();
        opponent.characterRig = &rig;
        opponent.respawnType = respawn;
        opponent.uniqueStringID = name;
        OpponentCharacterController* brain =
            withBrain ? &go.AddComponent<OpponentCharacterController>() : nullptr;
        go.SetActive(true);
        return {&opponent, brain, &rig};
    }

    OpponentCharacter& MakeOpponent(const std::string& name, Vector3 position, bool withBrain = true) {
        return *MakeOpponentParts(name, position, withBrain).character;
    }

    // A sword for an opponent: its stats come from the opponent's settings once equipped.
    MeleeWeapon& MakeOpponentSword(const std::string& name) {
        GameObject& go = Make(name);
        go.AddComponent<Engine::BoxCollider>().isTrigger = true;
        auto& sword = go.AddComponent<MeleeWeapon>();
        sword.socketName = "Hand";
        sword.attackType = Weapon::AttackStyle::Sword;
        return sword;
    }

    OpponentGroupController& MakeGroup(const std::string& name, std::vector<OpponentCharacter*> members,
                                       OpponentGroupController::GroupRespawnType management =
                                           OpponentGroupController::GroupRespawnType::AllManagedByGroup) {
        GameObject& go = Make(name);
        go.SetActive(false);
        auto& group = go.AddComponent<OpponentGroupController>();
        for (OpponentCharacter* member : members) group.groupMembers.emplace_back(member);
        group.respawnManagement = management;
        go.SetActive(true);
        return group;
    }

    // The analytics lines the fights sent so far.
    std::vector<std::string> AnalyticsLines() {
        Engine::AnalyticsSdk::CompleteInitialization();
        return Engine::AnalyticsSdk::log().Lines();
    }
    void MakeAnalytics() {
        Make("Analytics").AddComponent<Quorvel::Manager::Analytics::GameAnalyticsManager>();
    }

    std::vector<std::unique_ptr<OpponentCharacterSettings>> opponentSettings;
};

}  // namespace CharacterTesting
