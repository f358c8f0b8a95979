#pragma once
// A small fight scene for the characters' tests: named layers, one combat manager, plain characters with
// their own settings, and a hero with an animator controller carrying the parameters, layers, states and
// clip events the character animators use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Rigidbody.h"
#include "Game/Characters/Character.h"
#include "Game/Characters/CharacterAnimator.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/EquipmentManager.h"
#include "Game/Characters/EquipmentSwitcher.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Characters/PlayerController.h"
#include "Game/Characters/Weapon.h"
#include "Game/City/Harvester.h"
#include "Tests/Testing/World.h"

namespace CharacterTesting {

using Engine::AnimationClip;
using Engine::AnimatorController;
using Engine::AnimatorControllerParameterType;
using Engine::AnimatorState;
using Engine::GameObject;
using Engine::Vector3;

// The project's layer of that name, looked up when used (the project settings may load after set-up), or
// the fallback named so.
inline int NamedLayer(const char* name, int fallback) {
    const int layer = Engine::Layers::NameToLayer(name);
    if (layer >= 0) return layer;
    Engine::Layers::SetName(fallback, name);
    return fallback;
}
inline int OpponentLayer() {
    return NamedLayer("Opponent", 10);
}
inline int PlayerLayer() {
    return NamedLayer("Player", 8);
}
inline int DeadLayer() {
    return NamedLayer("Dead", 13);
}
inline int WallLayer() {
    return NamedLayer("TestWall", 30);
}

class CharacterWorld : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        Step();  // the first frame boots the project's settings, layers included
        for (auto [name, fallback] :
             {std::pair{"Player", 8}, {"PlayerBody", 9}, {"Opponent", 10}, {"Dead", 13}})
            NamedLayer(name, fallback);
        combat = &Make("Combat").AddComponent<CombatManager>();
    }

    CharacterSettings& Settings(float health) {
        settings.push_back(std::make_unique<CharacterSettings>());
        settings.back()->healthPoint = health;
        return *settings.back();
    }

    // A plain character on the opponents' layer, with a capsule and an aim point 1 unit up.
    Game::Character& MakeCharacter(const std::string& name, Vector3 position, float health = 25.f) {
        GameObject& go = Make(name);
        go.SetLayer(OpponentLayer());
        go.transform().SetPosition(position);
        GameObject& aim = Make(name + "Aim", &go.transform());
        aim.transform().SetLocalPosition({0.f, 1.f, 0.f});
        go.AddComponent<Engine::CapsuleCollider>();
        go.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);  // characters move: not static geometry
        go.SetActive(false);
        auto& character = go.AddComponent<Game::Character>();
        character.characterSettings = &Settings(health);
        character.weaponAimTarget = &aim.transform();
        character.lineOfSightMask = 1 << WallLayer();
        go.SetActive(true);
        return character;
    }

    AnimationClip* Clip(std::string name, float length, bool loop = true) {
        clips.push_back(std::make_unique<AnimationClip>(std::move(name), length, loop));
        return clips.back().get();
    }

    static AnimatorState State(std::string name, AnimationClip* clip, std::string speedParameter = "") {
        AnimatorState s;
        s.name = std::move(name);
        s.clip = clip;
        s.loop = true;
        s.speedParameter = std::move(speedParameter);
        return s;
    }

    static Engine::AnimatorStateTransition To(std::string destination, std::string parameter,
                                              bool value = true) {
        Engine::AnimatorStateTransition t;
        t.destinationState = std::move(destination);
        t.conditions.push_back(
            {value ? Engine::AnimatorConditionMode::If : Engine::AnimatorConditionMode::IfNot,
             std::move(parameter), 0.f});
        return t;
    }

    // The hero's controller: a sword swing on the base layer (blow at 0.5 s, end at 1.2 s of a 1.5 s clip),
    // the harvest loop on the upper body (hit at 0.3 s of 0.6 s), and both arm override layers.
    AnimatorController& HeroController() {
        using P = AnimatorControllerParameterType;
        auto& c = *controllers.emplace_back(std::make_unique<AnimatorController>("Hero"));
        for (const char* trigger : {"Attack_Throw", "Attack_Bow", "Attack_Sword", "Attack_Use",
                                    "Cancel_Harvest", "Construction_Use"})
            c.AddParameter(trigger, P::Trigger);
        c.AddParameter("Attack", P::Bool);
        c.AddParameter("Harvest", P::Bool);
        c.AddParameter("AttackSpeed", P::Float).defaultFloat = 1.f;
        c.AddParameter("HarvestSpeed", P::Float).defaultFloat = 1.f;
        c.AddParameter("WalkSpeed", P::Float);
        AnimationClip* sword = Clip("Stickman_Attack_Sword_1H", 1.5f);
        sword->events = {{0.5f, "AttackStart", 0, 0.f, ""}, {1.2f, "AttackFinished", 0, 0.f, ""}};
        AnimationClip* harvest = Clip("Stickman_Harvest", 0.6f);
        harvest->events = {{0.3f, "HarvestHit", 0, 0.f, ""}};
        auto& base = c.AddLayer("Base Layer");
        base.states.push_back(State("Idle", Clip("Stickman_Idle", 2.f)));
        base.states.back().transitions.push_back(To("Attack_Sword", "Attack_Use"));
        base.states.push_back(State("Attack_Sword", sword, "AttackSpeed"));
        base.states.back().transitions.push_back(To("Idle", "Attack", false));
        auto& upper = c.AddLayer("Upper Body Override", 1.f);
        upper.states.push_back(State("Empty", nullptr));
        upper.states.back().transitions.push_back(To("Harvest", "Harvest"));
        upper.states.push_back(State("Harvest", harvest, "HarvestSpeed"));
        upper.states.back().transitions.push_back(To("Empty", "Harvest", false));
        c.AddLayer("Left Arm Override");
        c.AddLayer("Right Arm Override");
        return c;
    }

    // The hero: character controller, animator, equipment manager and switcher, a harvesting reach on a
    // child, controller; no weapon yet.
    PlayerCharacter& MakeHero(Vector3 position = {}) {
        GameObject& go = Make("Hero");
        go.SetLayer(PlayerLayer());
        go.transform().SetPosition(position);
        GameObject& aim = Make("HeroAim", &go.transform());
        aim.transform().SetLocalPosition({0.f, 1.f, 0.f});
        GameObject& hand = Make("Hand", &go.transform());
        GameObject& reach = Make("Reach", &go.transform());
        go.SetActive(false);
        reach.AddComponent<Engine::Rigidbody>().isKinematic = true;
        reach.AddComponent<Harvester>();
        go.AddComponent<Engine::CharacterController>();
        go.AddComponent<Engine::Animator>().controller = &HeroController();
        go.AddComponent<PlayerCharacterAnimator>();
        auto& manager = go.AddComponent<EquipmentManager>();
        manager.equipmentSockets.push_back({"Hand", &hand.transform()});
        go.AddComponent<EquipmentSwitcher>();
        auto& hero = go.AddComponent<PlayerCharacter>();
        heroSettings = std::make_unique<PlayerCharacterSettings>();
        hero.characterSettings = heroSettings.get();
        hero.weaponAimTarget = &aim.transform();
        hero.lineOfSightMask = 1 << WallLayer();
        go.AddComponent<PlayerController>();
        go.SetActive(true);
        return hero;
    }

    // A sword in the hand socket, owned and held by the hero.
    MeleeWeapon& GiveSword(PlayerCharacter& hero, float baseDamage = 0.5f, float interval = 1.f) {
        GameObject& go = Make("Sword");
        go.AddComponent<Engine::BoxCollider>().isTrigger = true;
        auto& sword = go.AddComponent<MeleeWeapon>();
        sword.socketName = "Hand";
        sword.attackType = Weapon::AttackStyle::Sword;
        sword.baseDamage = baseDamage;
        sword.attackIntervals = interval;
        hero.EquipmentSwitcher()->AddEquipment(&sword);
        hero.EquipmentSwitcher()->EquipWeapon();
        return sword;
    }

    CombatManager* combat = nullptr;
    std::vector<std::unique_ptr<CharacterSettings>> settings;
    std::unique_ptr<PlayerCharacterSettings> heroSettings;
    std::vector<std::unique_ptr<AnimationClip>> clips;
    std::vector<std::unique_ptr<AnimatorController>> controllers;
};

}  // namespace CharacterTesting
