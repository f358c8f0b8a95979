#pragma once
// Plays a one-shot effect where a piece of an opponent city is destroyed; the effect removes itself once
// its particles have stopped.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/City/Harvestable.h"

class CityDestructionFxDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> prefabFeedbackObject;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnHarvestableDestroyed(Harvestable& destroyed);

    Engine::Ref<Harvestable> harvestable;

    BOOST_DESCRIBE_CLASS(CityDestructionFxDisplay, (Engine::Behaviour), (prefabFeedbackObject), (), ())
};
