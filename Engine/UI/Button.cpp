/*
 * Turns a pointer click, or a direct Press call, into the button's effects. Code listeners run
 * first and the authored calls follow, provided the button outlived the listeners.
 */
#include "Engine/UI/Button.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::Button, Engine::Selectable, "Engine.Button")

namespace Engine {

void Button::Press() {
    // Tested once per press: a listener that disables the button does not stop the authored calls
    // of that press.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Ref<Button> alive(this);
    onClick.Raise();
    if (alive) MakeAuthoredCalls();
}

void Button::MakeAuthoredCalls() {
    Ref<Button> alive(this);
    // By index and by copy: a call may change this list or destroy the button.
    for (size_t i = 0; alive && i < onClickCalls.size(); ++i) {
        const AuthoredCall call = onClickCalls[i];
        const Reflection::CallResult result = call.Invoke();
        if (result == Reflection::CallResult::Ok || result == Reflection::CallResult::Threw || !alive)
            continue;
        // insert reports false for a method name logged before, so repeated clicks do not flood
        // the console.
        if (!reported.insert(call.methodName).second) continue;
        Console::LogError(
            "Button '" + gameObject().name() + "' on click calls " + call.DescribeFailure(result), this);
    }
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace Engine
