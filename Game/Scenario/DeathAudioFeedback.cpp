/*
 * Drives one mixer parameter from the hero's death and respawn events. Start subscribes two
 * handlers and OnDestroy removes the same pair. Each handler starts a routine that advances a
 * timer by the frame time and writes the pitch once a frame until the timer is over.
 */
#include "Game/Scenario/DeathAudioFeedback.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Z_External/QuorvelFramework/Timer.h"

ENGINE_REGISTER_TYPE(DeathAudioFeedback, Engine::Behaviour, "DeathAudioFeedback")

void DeathAudioFeedback::Start() {
    player = Engine::FindObjectOfType<PlayerCharacter>();
    PlayerCharacter* hero = player.get();
    if (!hero) {
        Engine::Console::LogError("No player character found in scene", &gameObject());
        return;
    }
    hero->OnDeath.Add(this, &DeathAudioFeedback::PlayDeathEffect);
    hero->OnRespawn.Add(this, &DeathAudioFeedback::StopDeathEffect);
}

void DeathAudioFeedback::OnDestroy() {
    if (PlayerCharacter* hero = player.get()) {
        hero->OnDeath.Remove(this, &DeathAudioFeedback::PlayDeathEffect);
        hero->OnRespawn.Remove(this, &DeathAudioFeedback::StopDeathEffect);
    }
}

void DeathAudioFeedback::PlayDeathEffect() {
    StartRoutine(DeathRoutine());
}

void DeathAudioFeedback::StopDeathEffect() {
    // The death routine must stop first, or both routines would write the same parameter in the
    // same frames.
    StopAllRoutines();
    StartRoutine(RecoveryRoutine());
}

void DeathAudioFeedback::SetPitch(float value) {
    if (Engine::AudioMixer* mixer = audioMixer.get()) mixer->SetFloat(kPitchParameter, value);
}

Engine::Routine DeathAudioFeedback::DeathRoutine() {
    Timer timer(effectInDuration, false);
    while (!timer.IsOver()) {
        timer.Update(Engine::Time::deltaTime());
        SetPitch(effectInCurve.Evaluate(timer.Elapsed()));
        co_await Engine::NextFrame{};
    }
    // Settles on the last key's value, since the frame times rarely land on it exactly. An empty
    // curve has no last key to read, so the pitch stays as it is.
    if (effectInCurve.length() > 0) SetPitch(effectInCurve[effectInCurve.length() - 1].value);
}

Engine::Routine DeathAudioFeedback::RecoveryRoutine() {
    Timer timer(effectOutDuration, false);
    // Without a mixer the start stays at 1, and the blend below then stays at 1 too.
    float start = 1.f;
    if (const Engine::AudioMixer* mixer = audioMixer.get()) mixer->GetFloat(kPitchParameter, start);
    while (!timer.IsOver()) {
        timer.Update(Engine::Time::deltaTime());
        // Blends from the starting pitch towards 1: from 0.4, a curve value of 0.5 gives 0.4 + 0.6
        // * 0.5 = 0.7. The clamp cuts off a curve that overshoots.
        SetPitch(std::clamp(start + (1.f - start) * effectOutCurve.Evaluate(timer.Elapsed()), 0.f, 1.f));
        co_await Engine::NextFrame{};
    }
    // Ends on exactly 1 whatever value the curve finished at.
    SetPitch(1.f);
}
