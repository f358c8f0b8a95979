#pragma once
// A control that raises onClick when pressed and released over it while interactable.
#include "Engine/Core/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // What a click does: raises onClick when the button is active and interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

    BOOST_DESCRIBE_CLASS(Button, (Selectable), (), (), ())
};

}  // namespace Engine
