#pragma once
// The text label of a scene object, wrapped so that callers can set a text whether the label exists or not.
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/UIText.h"

namespace Quorvel::UI {

class TextModifier {
public:
    explicit TextModifier(const Engine::GameObject* target)
        : label(target ? target->GetComponent<Engine::UIText>() : nullptr) {}

    bool IsAvailable() const { return static_cast<bool>(label); }
    std::string text() const { return label ? label->text : std::string(); }
    void SetText(std::string value) {
        if (label) label->text = std::move(value);
    }

private:
    Engine::Ref<Engine::UIText> label;
};

}  // namespace Quorvel::UI
