#pragma once
// The ground zone in front of a site, a collector or a cost display: reports a tagged collider once it has
// stayed inside for the validation time, and shows the wait as a shape filling up on the ground. What
// entering and leaving mean is up to its subscribers.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Shapes.h"

class PlayerTriggerArea : public Engine::Behaviour {
public:
    using PaymentWorldButtonEvent = Engine::Event<Engine::Collider&>;

    // Authored.
    std::string triggerTag = "Player";
    float validationTime = 1.f;
    Engine::Ref<Engine::Shape> edgesShape;
    Engine::Ref<Engine::Shape> fillShape;
    float normalizedFillMin = 0.f;
    float normalizedFillMax = 0.85f;

    PaymentWorldButtonEvent OnTriggered;
    PaymentWorldButtonEvent OnExit;

    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void FillSurface(float value);
    static Engine::Vector2 GetSize(const Engine::Rectangle& rectangle);
    static void SetSize(Engine::Rectangle& rectangle, float width, float height);

private:
    Engine::Routine Wait(Engine::Ref<Engine::Collider> collider);

    std::vector<Engine::RoutineHandle> waits;

    BOOST_DESCRIBE_CLASS(PlayerTriggerArea, (Engine::Behaviour),
                         (triggerTag, validationTime, edgesShape, fillShape, normalizedFillMin,
                          normalizedFillMax),
                         (), ())
};
