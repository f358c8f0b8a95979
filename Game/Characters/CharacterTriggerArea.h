#pragma once
// A trigger volume that reports a character once it has stood inside, still and out of combat, for its
// validation time, and says when that count pauses and starts again. A progress value shows the count.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"

namespace Engine {
class Collider;
}
namespace Game {
class Character;
}

class CharacterTriggerArea : public Engine::Behaviour {
public:
    using PaymentWorldButtonEvent = Engine::Event<Game::Character&>;

    PaymentWorldButtonEvent OnTriggerCounterStart;
    PaymentWorldButtonEvent OnTriggerCounterPaused;
    PaymentWorldButtonEvent OnTriggered;
    PaymentWorldButtonEvent OnExit;

    // Authored.
    std::string triggerTag = "Player";
    float validationTime = 1.f;
    bool triggerMovingObject = false;

    float CurrentValidationValue() const { return currentValidationValue; }
    bool CounterPaused() const { return counterPaused; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Start() override;

private:
    Game::Character* TaggedCharacter(Engine::Collider& other) const;
    void Pause(Game::Character& character, float& elapsed);
    Engine::Routine Count(Engine::Ref<Game::Character> character);

    float currentValidationValue = 0.f;
    bool counterPaused = false;

    BOOST_DESCRIBE_CLASS(CharacterTriggerArea, (Engine::Behaviour),
                         (triggerTag, validationTime, triggerMovingObject), (), ())
};

// A marker some trigger volumes carry; it does nothing.
class TriggerMultiple : public Engine::Behaviour {
    BOOST_DESCRIBE_CLASS(TriggerMultiple, (Engine::Behaviour), (), (), ())
};
