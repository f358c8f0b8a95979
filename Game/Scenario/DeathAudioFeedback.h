#pragma once
// Bends the music through the mixer's "Music_PitchValue" when the hero dies and brings it back to 1 when he
// respawns.
#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Game/Characters/PlayerCharacter.h"

class DeathAudioFeedback : public Engine::Behaviour {
public:
    static constexpr const char* kPitchParameter = "Music_PitchValue";

    // Authored.
    float effectInDuration = 1.f;
    float effectOutDuration = 1.f;
    // Both evaluated on elapsed seconds.
    Engine::AnimationCurve effectInCurve;
    Engine::AnimationCurve effectOutCurve;
    Engine::Ref<Engine::AudioMixer> audioMixer;

    void PlayDeathEffect();
    // Stops the death effect where it got to and recovers from there.
    void StopDeathEffect();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine DeathRoutine();
    Engine::Routine RecoveryRoutine();
    void SetPitch(float value);

    Engine::Ref<PlayerCharacter> player;

    BOOST_DESCRIBE_CLASS(DeathAudioFeedback, (Engine::Behaviour),
                         (effectInDuration, effectOutDuration, effectInCurve, effectOutCurve, audioMixer), (),
                         ())
};
