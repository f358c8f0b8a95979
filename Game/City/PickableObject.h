#pragma once
// Objects lying in the world that the hero's picker pulls in. A pickup (PickableResource) is one unit of
// one resource kind: it hops out of whatever dropped it, waits to be collected and, when nobody takes it,
// goes back to its pool once the hero is far away and it is off screen.
#include <cstdint>
#include <string>
#include <typeinfo>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Rendering/Renderer.h"
#include "Game/City/Resource.h"
#include "Z_External/QuorvelFramework/Timer.h"

class PickableObject : public Engine::Behaviour {
public:
    // Authored.
    Engine::AnimationCurve spawnYMovement;  // height over the hop's seconds; the last key ends the hop
    float spawnDistance = 1.f;
    bool randomRotation = false;

    bool SpawnAnimationPlaying() const { return spawnAnimationPlaying; }
    bool IsPickable() const { return isPickable; }
    void SetIsPickable(bool value) { isPickable = value; }

    virtual void OnPicked() {}
    void PlaySpawnAnimation();
    Engine::Routine Coroutine_SpawnAnimation();

    // The object's class name without "Collectible"; "None" for no object.
    static std::string GetCollectibleTypename(const PickableObject* object);
    template <class T>
    static std::string GetCollectibleTypename() {
        return StripCollectible(ClassName(typeid(T)));
    }
    template <class T>
    bool IsType() const {
        return typeid(*this) == typeid(T);
    }

protected:
    bool spawnAnimationPlaying = false;
    bool isPickable = true;

private:
    static std::string ClassName(const std::type_info& type);
    static std::string StripCollectible(std::string name);

    BOOST_DESCRIBE_CLASS(PickableObject, (Engine::Behaviour), (spawnYMovement, spawnDistance, randomRotation),
                         (), ())
};

class PickableResource : public PickableObject {
public:
    Resource::ResourceType resourceType = Resource::ResourceType::AppleWood;  // authored on the template

    Resource::ResourceType ResourceType() const { return resourceType; }
    bool IsPicked() const { return isPicked; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Booked: the pickup only flies now, so its trigger stops costing the physics anything.
    void OnPicked() override;
    Engine::Routine Coroutine_Destroy();

private:
    bool VisibleToSomeCamera() const;

    Timer defaultLifecycle{15.f, false};
    Timer awayLifecycle{5.f, false};
    float awayDistance = 5.f;
    Engine::Ref<Engine::Renderer> resourceRenderer;
    bool isPicked = false;

    BOOST_DESCRIBE_CLASS(PickableResource, (PickableObject), (resourceType), (), ())
};

// A weapon lying on the ground; nothing drops or collects one yet.
class PickableWeapon : public PickableObject {
public:
    std::string name = "Turbo chlassox";

    BOOST_DESCRIBE_CLASS(PickableWeapon, (PickableObject), (name), (), ())
};
