#pragma once
// The price bubble of a shortcut character, shown while the hero stands near him.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Game/Characters/ShortcutCharacter.h"
#include "Game/Interface/BubbleDisplay.h"

class ShortcutCostDisplay : public BubbleDisplay {
public:
    Engine::Ref<ShortcutCharacter> shortcutCharacter;

    void Awake() override;
    void OnDestroy() override;

private:
    // The handlers are the base's own show and hide.
    BubbleDisplay* Bubble() { return this; }

    BOOST_DESCRIBE_CLASS(ShortcutCostDisplay, (BubbleDisplay), (shortcutCharacter), (), ())
};
