#pragma once
// How the default menus bind their button: the public callback as it stands now, then the panel's hook,
// then the panel's own reaction, all on the button's click.
#include <functional>

#include "Engine/Core/Object.h"
#include "Engine/UI/Button.h"
#include "Z_External/QuorvelFramework/Helper/UIHelper.h"

namespace Quorvel::UI::DefaultLevelMenu::detail {

inline void BindMenuButton(Engine::Button* button, const Engine::Object& panel,
                           const Helper::UIHelper::ButtonEvent& callbacks, std::function<void()> hook,
                           std::function<void()> reaction = {}) {
    if (!button) return;
    Helper::UIHelper::RegisterButtonEvent(button, callbacks);
    button->onClick.Add(&panel, std::move(hook));
    if (reaction) button->onClick.Add(&panel, std::move(reaction));
}

}  // namespace Quorvel::UI::DefaultLevelMenu::detail
