#pragma once
// A control that raises onClick when pressed and released over it while interactable, then makes the
// calls authored for the click (methods by name on objects of the scene or template).
#include <string>
#include <unordered_set>
#include <vector>

#include "Engine/Core/AuthoredCall.h"
#include "Engine/Core/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;                         // code listeners
    std::vector<AuthoredCall> onClickCalls;  // authored; made after the code listeners, in order

    // What a click does: raises onClick and makes the authored calls when the button is active and
    // interactable. An authored call that fails is logged once per method name.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void MakeAuthoredCalls();

    std::unordered_set<std::string> reported;

    BOOST_DESCRIBE_CLASS(Button, (Selectable), (onClickCalls), (), ())
};

}  // namespace Engine
