/*
 * Moves and retires objects lying in the world. A spawn routine carries an object along a random
 * hop, and a pickup then ages in two stages: a basic lifetime first, then a stretch spent away
 * from the hero. OnEnable resets the timers and flags, Update counts them down, and OnPicked stops
 * the count. Expiry and the shrink routine both end by handing the pickup to the pool.
 */
#include "Game/City/PickableObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/Collider.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Game/World/GameSettings.h"
#include "Z_External/QuorvelFramework/Utils/Interpolation.h"

ENGINE_REGISTER_TYPE(PickableObject, Engine::Behaviour, "PickableObject")
ENGINE_REGISTER_TYPE(PickableResource, PickableObject, "PickableResource")
ENGINE_REGISTER_TYPE(PickableWeapon, PickableObject, "PickableWeapon")

void PickableObject::PlaySpawnAnimation() {
    StartRoutine(Coroutine_SpawnAnimation());
}

Engine::Routine PickableObject::Coroutine_SpawnAnimation() {
    spawnAnimationPlaying = true;
    const Engine::Vector2 circle = Engine::Random::insideUnitCircle() * spawnDistance;
    // The disc's y becomes world z, so the hop is level and height comes from the curve alone.
    // With spawnDistance 2, a disc point of (0.5, -0.25) gives a hop of (1, 0, -0.5).
    const Engine::Vector3 hop{circle.x, 0.f, circle.y};
    if (randomRotation)
        transform().SetRotation(Engine::Random::rotation());
    else
        transform().SetRotation(Engine::Quaternion::LookRotation(hop));
    // The time of the last key is the length of the hop. A curve without keys gives 0, so the loop
    // is skipped and the object stays where it is.
    const float duration =
        spawnYMovement.length() > 0 ? spawnYMovement[spawnYMovement.length() - 1].time : 0.f;
    const Engine::Vector3 start = transform().position();
    float elapsed = 0.f;
    while (elapsed < duration) {
        transform().SetPosition(start + hop * (elapsed / duration) +
                                Engine::Vector3::up() * spawnYMovement.Evaluate(elapsed));
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
    spawnAnimationPlaying = false;
}

std::string PickableObject::ClassName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string PickableObject::StripCollectible(std::string name) {
    static const std::string word = "Collectible";
    // Each search starts again from the front, so a word formed by joining the two sides of a cut
    // is removed as well.
    for (size_t at = name.find(word); at != std::string::npos; at = name.find(word))
        name.erase(at, word.size());
    return name;
}

std::string PickableObject::GetCollectibleTypename(const PickableObject* object) {
    if (!object) return "None";
    // typeid on the dereferenced pointer gives the object's actual class, and would throw on null,
    // hence the test above.
    return StripCollectible(ClassName(typeid(*object)));
}

void PickableResource::OnEnable() {
    const GameSettings& settings = GameSettings::Instance();
    // Fresh timers on every enable give a reused pickup its full time again and replace the
    // defaults from the header.
    defaultLifecycle = Timer(settings.PickableResourceLifetime(), false);
    awayLifecycle = Timer(settings.PickableResourcesAwayLifetime(), false);
    awayDistance = settings.PickableResourcePlayerDistanceBeforeDestroy();
    isPicked = false;
    isPickable = true;
    if (auto* trigger = gameObject().GetComponent<Engine::Collider>()) trigger->SetEnabled(true);
}

void PickableResource::OnPicked() {
    isPicked = true;
    if (auto* trigger = gameObject().GetComponent<Engine::Collider>()) trigger->SetEnabled(false);
}

void PickableResource::Start() {
    resourceRenderer = gameObject().GetComponentInChildren<Engine::Renderer>(true);
}

bool PickableResource::VisibleToSomeCamera() const {
    // A pickup without a renderer cannot be seen, so it may expire.
    const Engine::Renderer* renderer = resourceRenderer.get();
    return renderer && renderer->isVisible();
}

void PickableResource::Update() {
    if (isPicked) return;
    const float dt = Engine::Time::deltaTime();
    defaultLifecycle.Update(dt);
    if (!defaultLifecycle.IsOver()) return;
    const Engine::Behaviour* hero = PlayerCharacterLookup::InSceneCached();
    // A missing hero counts as being away, so pickups can still expire in a scene without one.
    const bool near = hero && Engine::Vector3::Distance(hero->transform().position(),
                                                        transform().position()) < awayDistance;
    if (near) {
        // The time away has to be unbroken: with a limit of 5 seconds, 4 seconds away and one near
        // frame start the count over.
        awayLifecycle.Reset();
        return;
    }
    awayLifecycle.Update(dt);
    // A pickup still on screen is not reset here; the test simply runs again on the next frame.
    if (awayLifecycle.IsOver() && !VisibleToSomeCamera() && ResourcesPoolObjects::IsValid())
        ResourcesPoolObjects::Instance()->DestroyResource(*this);
}

Engine::Routine PickableResource::Coroutine_Destroy() {
    const Engine::Vector3 from = transform().localScale();
    Timer shrink(1.f, false);
    while (!shrink.IsOver()) {
        shrink.Update(Engine::Time::deltaTime());
        transform().SetLocalScale(Quorvel::Utils::Interpolation::Interpolate(
            from, Engine::Vector3::zero(), shrink.NormalizedElapsed(),
            Quorvel::Utils::Interpolation::InterpolationType::OutCirc));
        co_await Engine::NextFrame{};
    }
    transform().SetLocalScale(Engine::Vector3::zero());
    if (ResourcesPoolObjects::IsValid()) ResourcesPoolObjects::Instance()->DestroyResource(*this);
}
