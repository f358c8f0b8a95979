#pragma once
// Swaps an image between two sprites as the toggle on the same object changes.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Toggle.h"

class ToggleImage : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Image> target;
    Engine::Ref<Engine::Sprite> enabledState;
    Engine::Ref<Engine::Sprite> disabledState;

    void SetState(bool enabled);

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Toggle> toggle;

    BOOST_DESCRIBE_CLASS(ToggleImage, (Engine::Behaviour), (target, enabledState, disabledState), (), ())
};
