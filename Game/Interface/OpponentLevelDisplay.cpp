/*
 * Keeps an opponent's nameplate in step with three event sources: the hero's level-ups recolour
 * it, the health gauge's appearing and disappearing slide its content aside and back, and the
 * opponent's death and respawn switch it off and on. The hero is subscribed to in Awake, the gauge
 * and the opponent in Initialize, and OnDestroy removes all of these handlers. Slides run as one
 * routine at a time on contentPivot.
 */
#include "Game/Interface/OpponentLevelDisplay.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(OpponentLevelDisplay, Engine::Behaviour, "OpponentLevelDisplay")

void OpponentLevelDisplay::Awake() {
    player = Engine::FindObjectOfType<PlayerCharacter>();
    if (PlayerCharacter* hero = player.get())
        hero->OnLevelUp.Add(this, &OpponentLevelDisplay::UpdateBackgroundDisplay);
}

void OpponentLevelDisplay::OnDestroy() {
    if (PlayerCharacter* hero = player.get())
        hero->OnLevelUp.Remove(this, &OpponentLevelDisplay::UpdateBackgroundDisplay);
    if (Gauge* gauge = healthGauge.get()) {
        gauge->OnAppearing.Remove(this, &OpponentLevelDisplay::OnGaugeAppearing);
        gauge->OnDisappearing.Remove(this, &OpponentLevelDisplay::OnGaugeDisappearing);
    }
    if (OpponentCharacter* opponent = opponentCharacter.get()) {
        opponent->OnRespawn.Remove(this, &OpponentLevelDisplay::OnCharacterRespawn);
        opponent->OnDeath.Remove(this, &OpponentLevelDisplay::OnCharacterDeath);
    }
}

const OpponentCharacterSettings* OpponentLevelDisplay::Settings() const {
    const OpponentCharacter* opponent = opponentCharacter.get();
    return opponent ? opponent->Settings() : nullptr;
}

void OpponentLevelDisplay::Initialize() {
    OpponentCharacter* opponent = opponentCharacter.get();
    // Without an opponent the nameplate switches itself off before any gauge or opponent handler
    // is added.
    if (!opponent) {
        gameObject().SetActive(false);
        return;
    }
    const OpponentCharacterSettings* settings = Settings();
    const bool boss = settings && settings->IsBoss();
    if (Engine::UIText* text = levelText.get())
        text->text = boss || !settings ? "" : std::to_string(settings->Level());
    if (Engine::GameObject* icon = bossIcon.get()) icon->SetActive(boss);
    if (Gauge* gauge = healthGauge.get()) {
        gauge->OnAppearing.Add(this, &OpponentLevelDisplay::OnGaugeAppearing);
        gauge->OnDisappearing.Add(this, &OpponentLevelDisplay::OnGaugeDisappearing);
    }
    // These handlers stay until OnDestroy rather than OnDisable, because the respawn has to reach
    // a nameplate that the death has deactivated.
    opponent->OnRespawn.Add(this, &OpponentLevelDisplay::OnCharacterRespawn);
    opponent->OnDeath.Add(this, &OpponentLevelDisplay::OnCharacterDeath);
}

void OpponentLevelDisplay::UpdateBackgroundDisplay() {
    if (Engine::Image* background = backgroundImage.get()) background->color = GetLevelColor();
}

Engine::Color OpponentLevelDisplay::GetLevelColor() const {
    const Engine::Image* background = backgroundImage.get();
    const Engine::Color current = background ? background->color : Engine::Color::white();
    if (levelColors.empty()) return current;
    const OpponentCharacterSettings* settings = Settings();
    const PlayerCharacter* hero = player.get();
    // Positive when the opponent outranks the hero: level 12 against 9 gives 3. A missing side
    // counts as level 0.
    const int difference = (settings ? settings->Level() : 0) - (hero ? hero->CurrentLevel() : 0);
    // The first entry is the fallback for a difference below all entries. The loop does not stop
    // at a match, so the list must be in ascending order: with -5, 0 and 5, a difference of 3
    // passes -5 and 0 and ends on the colour of 0.
    Engine::Color colour = levelColors.front().levelColor;
    for (const LevelColor& entry : levelColors)
        if (entry.levelDifference <= difference) colour = entry.levelColor;
    return colour;
}

void OpponentLevelDisplay::OnGaugeAppearing() {
    if (!gameObject().activeSelf()) return;
    const Gauge* gauge = healthGauge.get();
    SlideTo(leftPosition, gauge ? gauge->AppearingDuration() : 0.f);
}

void OpponentLevelDisplay::OnGaugeDisappearing() {
    if (!gameObject().activeSelf()) return;
    const Gauge* gauge = healthGauge.get();
    SlideTo(centeredPosition, gauge ? gauge->DisappearingDuration() : 0.f);
}

void OpponentLevelDisplay::OnCharacterDeath() {
    gameObject().SetActive(false);
}

void OpponentLevelDisplay::OnCharacterRespawn() {
    // Must come first, since OnGaugeDisappearing returns at once while the object is inactive.
    gameObject().SetActive(true);
    OnGaugeDisappearing();
}

void OpponentLevelDisplay::OnDisable() {
    if (Engine::Transform* pivot = contentPivot.get()) pivot->SetLocalPosition(centeredPosition);
}

void OpponentLevelDisplay::SlideTo(const Engine::Vector3& end, float duration) {
    // Two running slides would both write the pivot's position every frame.
    if (movementCoroutine) StopRoutine(movementCoroutine);
    movementCoroutine =
        gameObject().activeInHierarchy() ? StartRoutine(Slide(end, duration)) : Engine::RoutineHandle{};
}

// The end point is taken by value because the routine outlives the call that started it. Starting
// from the pivot's present position lets an interrupted slide turn round without a jump. A
// duration of 0 skips the loop, and with it the division, and goes straight to the end.
Engine::Routine OpponentLevelDisplay::Slide(Engine::Vector3 end, float duration) {
    Engine::Transform* pivot = contentPivot.get();
    if (!pivot) co_return;
    const Engine::Vector3 start = pivot->localPosition();
    for (float elapsed = 0.f; elapsed < duration; elapsed += Engine::Time::deltaTime()) {
        // The pivot may have been destroyed while the routine was suspended, so the reference is
        // tested before the raw pointer is used again.
        if (!contentPivot) co_return;
        const float t = std::clamp(movementCurve.Evaluate(elapsed / duration), 0.f, 1.f);
        pivot->SetLocalPosition(start + (end - start) * t);
        co_await Engine::NextFrame{};
    }
    if (contentPivot) pivot->SetLocalPosition(end);
}
