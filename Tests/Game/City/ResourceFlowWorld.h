/*
 * Sets up a scene where resources can travel between pools, a hero and a wallet, and where played
 * sounds can be read back. The fixture builds the pools asleep, so a test can still change their
 * fields before Pools() activates them; MakeHero and MakeAudio are optional and fill further
 * pointers of the fixture. Components that need their fields on waking are put on inactive
 * objects, filled in and then activated, and that order must be kept. The counting helpers read
 * the pools, the sound helpers the children of the audio object.
 */
#pragma once
// A small world for the resource flow: the scene's pools with a pickup and a token template per kind, and
// a stand-in hero (wallet, harvester and picker on children) whose standing a test can set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Resources/Resources.h"
#include "Game/City/Harvester.h"
#include "Game/City/IPlayerCharacter.h"
#include "Game/City/ObjectPicker.h"
#include "Game/City/PickableObject.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Audio/AudioData.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

namespace FlowTesting {

using Engine::GameObject;
using Engine::Vector3;
using Kind = Resource::ResourceType;

// Bonuses and equipment are swallowed and the three state queries answer from public fields, so a
// test puts the hero in a state by writing a field, with no movement or fight to simulate.
class StandInHero : public Engine::Behaviour, public IPlayerCharacter {
public:
    bool moving = false;
    bool combating = false;
    bool dead = false;

    void AddAttackPowerBonus(float) override {}
    void AddAttackSpeedBonus(float) override {}
    void AddCriticalChanceBonus(float) override {}
    void AddCriticalBonus(float) override {}
    void AddDefenseBonus(float) override {}
    void AddHarvestSpeedBonus(float) override {}
    void AddMaxHealthBonus(float) override {}
    void AddMoveSpeedBonus(float) override {}
    void AddProjectileSpeedBonus(float) override {}
    void UnlockCriticalStrike() override {}
    EquipmentKind KindOf(const GameObject&) const override { return EquipmentKind::None; }
    void AddEquipment(GameObject&) override {}
    void Equip(GameObject&) override {}
    bool IsMoving() const override { return moving; }
    bool IsCombating() const override { return combating; }
    bool IsDead() const override { return dead; }
};

class ResourceFlowWorld : public Engine::Testing::World {
protected:
    // SetUp registers a pickup and a token for these kinds alone; a test that needs another kind
    // has to add its entry before calling Pools().
    static constexpr Kind kKinds[] = {Kind::AppleWood, Kind::Stone, Kind::Coin, Kind::PineWood};

    void SetUp() override {
        World::SetUp();
        poolsObject = &Make("Pools");
        // Deactivated before the component is added, which holds back its waking until Pools() is
        // called.
        poolsObject->SetActive(false);
        pools = &poolsObject->AddComponent<ResourcesPoolObjects>();
        for (Kind kind : kKinds) {
            GameObject& pickup = GameObject::CreateTemplate("Pickup " + Resource::TypeName(kind));
            pickup.AddComponent<PickableResource>().resourceType = kind;
            pickup.AddComponent<Engine::SphereCollider>().isTrigger = true;
            GameObject& token = GameObject::CreateTemplate("Token " + Resource::TypeName(kind));
            // A template scale other than 1 lets a test tell a token that kept its template's
            // scale from one that was reset.
            token.transform().SetLocalScale({2.f, 2.f, 2.f});
            pools->resourceData.push_back({kind, &pickup, &token});
        }
    }

    // Wakes the pools once the test has set their fields.
    ResourcesPoolObjects& Pools() {
        poolsObject->SetActive(true);
        return *pools;
    }

    // The hero at `at` with a wallet of the given slots, a harvester and a picker.
    StandInHero& MakeHero(std::vector<ResourceValue> slots, Vector3 at = {}) {
        GameObject& root = Make("Hero");
        root.SetTag("Player");
        root.transform().SetPosition(at);
        // Kinematic, so forces and gravity leave the hero where the test puts it.
        root.AddComponent<Engine::Rigidbody>().isKinematic = true;
        hero = &root.AddComponent<StandInHero>();
        GameObject& walletObject = Make("Wallet", &root.transform());
        // The container makes its slots from defaultResourcesValue when it wakes, so the list has
        // to be in place before the object is activated.
        walletObject.SetActive(false);
        wallet = &walletObject.AddComponent<ResourcesContainer>();
        wallet->defaultResourcesValue = std::move(slots);
        walletObject.SetActive(true);
        harvester = &Make("Harvester", &root.transform()).AddComponent<Harvester>();
        GameObject& pickerObject = Make("Picker", &root.transform());
        // Same order for the picker: it gets its wallet first and wakes afterwards.
        pickerObject.SetActive(false);
        picker = &pickerObject.AddComponent<ObjectPicker>();
        picker->resourcesContainer = wallet;
        pickerObject.SetActive(true);
        return *hero;
    }

    // An audio manager that knows the given sound ids, each with a long clip named after it, so every play
    // leaves a source to read.
    void MakeAudio(const std::vector<std::string>& ids) {
        auto& data = Engine::Resources::CreateInstance<Quorvel::Audio::AudioData>();
        std::vector<Quorvel::Audio::AudioObject> sounds;
        for (const std::string& id : ids) {
            auto& clip = Engine::Resources::Register<Engine::AudioClip>(
                "Test/Clips/" + id, Engine::AudioClip::Create(id, 60000, 1, 1000));
            Quorvel::Audio::AudioObject sound;
            sound.id = id;
            sound.clips = {&clip};
            sound.spatialized = false;
            sounds.push_back(sound);
        }
        // The list is copied here, so it must be complete by now.
        data.audioObjects.containers.push_back({"Effects", sounds});
        audio = &Make("Audio");
        audio->SetActive(false);
        audio->AddComponent<Quorvel::Audio::AudioManager>().audioData = &data;
        audio->SetActive(true);
    }
    // The sources played so far, in order.
    std::vector<Engine::AudioSource*> Played() const {
        // Stays empty when MakeAudio was not called; children without a source are skipped.
        std::vector<Engine::AudioSource*> out;
        if (audio)
            for (Engine::Transform* child : audio->transform().children())
                if (auto* source = child->gameObject().GetComponent<Engine::AudioSource>())
                    out.push_back(source);
        return out;
    }
    // A source without a clip gives "?", which keeps the indices in step with Played().
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> out;
        for (const Engine::AudioSource* source : Played())
            out.push_back(source->clip ? source->clip->name() : "?");
        return out;
    }

    int ActivePickups(Kind kind) const { return pools->RetrievePool(kind)->PickablePool().CountActive(); }
    int ActiveTokens(Kind kind) const { return pools->RetrievePool(kind)->NonPickablePool().CountActive(); }

    // Null until the matching maker has run: SetUp fills the pools, MakeHero the hero and its
    // three parts, MakeAudio the audio object. A second MakeHero call redirects the hero pointers
    // to the new one.
    GameObject* audio = nullptr;
    GameObject* poolsObject = nullptr;
    ResourcesPoolObjects* pools = nullptr;
    StandInHero* hero = nullptr;
    ResourcesContainer* wallet = nullptr;
    Harvester* harvester = nullptr;
    ObjectPicker* picker = nullptr;
};

}  // namespace FlowTesting
