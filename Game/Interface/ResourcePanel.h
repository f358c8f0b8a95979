#pragma once
// A panel of resource and level readouts that nothing fills; it only holds its widgets.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/UI/UIText.h"
#include "Game/Interface/PlayerInterfacePanel.h"

class ResourcePanel : public PlayerInterfacePanel {
public:
    Engine::Ref<Engine::UIText> goldResourcesText;
    Engine::Ref<Engine::UIText> goldProductionText;
    Engine::Ref<Engine::UIText> soldierResourcesText;
    Engine::Ref<Engine::UIText> currentLevelText;

private:
    BOOST_DESCRIBE_CLASS(ResourcePanel, (PlayerInterfacePanel),
                         (goldResourcesText, goldProductionText, soldierResourcesText, currentLevelText), (),
                         ())
};
