/*
 * Gathers the opponents once at start, then measures their distances every frame and keeps a list
 * of the close ones. Whether that list is empty drives the display: it comes on at once and goes
 * off after a delay. Start is the one place that fills the watched list.
 */
#include "Game/Characters/CharacterDangerZone.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/SphereCollider.h"
#include "Game/Characters/NavMeshCharacter.h"

ENGINE_REGISTER_TYPE(CharacterDangerZone, Engine::Behaviour, "CharacterDangerZone")

void CharacterDangerZone::Start() {
    // Without a display there is nothing to switch, so the object goes inactive before a collider
    // is added or opponents are gathered.
    if (!weaponRangeDisplay) {
        Engine::Console::LogError("No weapon range display provided to character danger zone", this);
        gameObject().SetActive(false);
        return;
    }
    auto& sphere = gameObject().AddComponent<Engine::SphereCollider>();
    sphere.isTrigger = true;
    // Update measures distances itself and does not read this trigger.
    sphere.SetRadius(radius);
    // Opponents may have put themselves to sleep in their own start: take the sleeping ones too.
    for (NavMeshCharacter* opponent : Engine::FindObjectsOfType<NavMeshCharacter>(true))
        opponents.emplace_back(*opponent);
    closeOpponents.reserve(opponents.size());
    weaponRangeDisplay->SetActive(false);
}

void CharacterDangerZone::Update() {
    const Engine::Vector3 centre = transform().position();
    std::erase_if(closeOpponents, [](const auto& close) { return !close; });  // destroyed meanwhile
    for (const auto& watched : opponents) {
        NavMeshCharacter* opponent = watched.get();
        const auto present = std::find_if(closeOpponents.begin(), closeOpponents.end(),
                                          [&](const auto& close) { return close.get() == opponent; });
        // The null test must come first, as the later terms dereference the opponent. The
        // comparison is strict: at a radius of 12, an opponent exactly 12 away is outside.
        const bool belongs = opponent && opponent->gameObject().activeInHierarchy() && !opponent->IsDead() &&
                             Engine::Vector3::Distance(opponent->transform().position(), centre) < radius;
        // Changes the list just when membership changes, so an opponent is held at most once.
        if (belongs && present == closeOpponents.end())
            closeOpponents.emplace_back(*opponent);
        else if (!belongs && present != closeOpponents.end())
            closeOpponents.erase(present);
    }
    if (!closeOpponents.empty()) {
        // A close opponent restarts the wait: with a time-out of 3, two quiet seconds followed by
        // a new approach still need a full 3 afterwards.
        timeOutCounter = 0.f;
        if (!dangerOn) SetDanger(true);
    } else if (dangerOn) {
        timeOutCounter += Engine::Time::deltaTime();
        if (timeOutCounter >= rangeDisplayTimeOut) SetDanger(false);
    }
}

void CharacterDangerZone::SetDanger(bool value) {
    dangerOn = value;
    if (Engine::GameObject* display = weaponRangeDisplay.get()) display->SetActive(value);
}
