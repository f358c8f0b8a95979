/*
 * Times how long a tagged collider stays in a zone and raises an event when the time is up,
 * resizing a fill shape to show progress. Start derives the trigger collider from the edge shape.
 * Each tagged entry then starts a Wait routine that advances the fill frame by frame and ends in
 * OnTriggered, while a tagged exit stops the waits, empties the fill and raises OnExit.
 */
#include "Game/City/PlayerTriggerArea.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"

ENGINE_REGISTER_TYPE(PlayerTriggerArea, Engine::Behaviour, "PlayerTriggerArea")

void PlayerTriggerArea::Start() {
    Engine::Shape* edges = edgesShape.get();
    if (auto* disc = dynamic_cast<Engine::Disc*>(edges)) {
        gameObject().AddComponent<Engine::SphereCollider>().SetRadius(disc->radius);
    } else if (auto* rectangle = dynamic_cast<Engine::Rectangle*>(edges)) {
        // The rectangle's height becomes the box's third extent: 3 by 5 gives a box of 3, 2, 5.
        gameObject().AddComponent<Engine::BoxCollider>().SetSize({rectangle->width, 2.f, rectangle->height});
    } else if (!edges && !gameObject().GetComponent<Engine::Collider>()) {
        gameObject().AddComponent<Engine::BoxCollider>();
    }
    if (auto* collider = gameObject().GetComponent<Engine::Collider>()) collider->SetIsTrigger(true);
    FillSurface(0.f);
}

void PlayerTriggerArea::OnTriggerEnter(Engine::Collider& other) {
    if (!other.gameObject().CompareTag(triggerTag)) return;
    // Each entry waits on its own; an entry does not cut short the waits already running.
    std::erase_if(waits,
                  [](Engine::RoutineHandle wait) { return !Engine::RoutineScheduler::IsRunning(wait); });
    waits.push_back(StartRoutine(Wait(&other)));
}

void PlayerTriggerArea::OnTriggerExit(Engine::Collider& other) {
    if (!other.gameObject().CompareTag(triggerTag)) return;
    for (Engine::RoutineHandle wait : waits) StopRoutine(wait);
    waits.clear();
    FillSurface(0.f);
    OnExit.Raise(other);
}

Engine::Routine PlayerTriggerArea::Wait(Engine::Ref<Engine::Collider> collider) {
    float elapsed = 0.f;
    // With a validation time of 1 and frames of 0.4, the fill gets 0.4, 0.8 and 1.2, the last
    // clamped to 1. A time of 0 skips the loop, and so the division.
    while (elapsed < validationTime) {
        elapsed += Engine::Time::deltaTime();
        FillSurface(elapsed / validationTime);
        co_await Engine::NextFrame{};
    }
    // The collider may have gone during the wait, so the reference is resolved only now.
    if (Engine::Collider* entered = collider.get()) OnTriggered.Raise(*entered);
}

Engine::Vector2 PlayerTriggerArea::GetSize(const Engine::Rectangle& rectangle) {
    return {rectangle.width, rectangle.height};
}

void PlayerTriggerArea::SetSize(Engine::Rectangle& rectangle, float width, float height) {
    rectangle.width = width;
    rectangle.height = height;
}

void PlayerTriggerArea::FillSurface(float value) {
    Engine::Shape* fill = fillShape.get();
    Engine::Shape* edges = edgesShape.get();
    if (!fill || !edges) return;
    // The exact type match is what allows the static casts of the edge shape below.
    if (typeid(*fill) != typeid(*edges)) {
        Engine::Console::LogError("Different type between the fill shape and the edge shape", &gameObject());
        return;
    }
    value = std::clamp(value, 0.f, 1.f);
    const float low = normalizedFillMin;
    const float high = normalizedFillMax;
    if (auto* disc = dynamic_cast<Engine::Disc*>(fill)) {
        const float radius = static_cast<Engine::Disc*>(edges)->radius;
        // For an edge radius of 2, bounds 0 and 0.85 and a value of 0.5, the fill radius is 0.85.
        disc->radius = radius * low + value * (radius * high - radius * low);
    } else if (auto* rectangle = dynamic_cast<Engine::Rectangle*>(fill)) {
        const Engine::Vector2 size = GetSize(*static_cast<Engine::Rectangle*>(edges));
        SetSize(*rectangle, size.x * low + value * (size.x * high - size.x * low),
                size.y * low + value * (size.y * high - size.y * low));
    }
}
