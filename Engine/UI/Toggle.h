#pragma once
// A check box: a click flips it; onValueChanged is raised only when the value really changes.
#include "Engine/Core/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    // The check mark, shown while on.
    Ref<Graphic> graphic;

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    // Restores a saved state without telling anyone.
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;
    void Start() override;

private:
    void ShowCheckMark() const;
    bool on = true;

    BOOST_DESCRIBE_CLASS(Toggle, (Selectable), (graphic), (), (on))
};

}  // namespace Engine
