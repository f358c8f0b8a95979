#pragma once
// Base of the controls the player presses. A control is interactable when its own switch is on and every
// canvas group above it allows interaction.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/PointerEvents.h"

namespace Engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // The graphic that shows the control's state (its own when not set).
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    // Held down by a pointer right now.
    bool isPointerDown() const { return pointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool pointerDown = false;

    BOOST_DESCRIBE_CLASS(Selectable, (Behaviour), (interactable, targetGraphic), (), ())
};

}  // namespace Engine
