#include "App/Demo/SiteSelectionDemo.h"

#include <cstdio>

#include "App/Demo/DemoText.h"
#include "Engine/Core/Time.h"
#include "Game/Interface/BuyBuildingPanel.h"
#include "Game/World/PlayerInterface.h"

namespace Demo {

SiteSelectionWatch::SiteSelectionWatch() {
    token = PlayerInterface::RegisterInterfaceEvent(
        BuyBuildingPanel::ReceiveConstructionData, nullptr, [](const InterfaceEvent& event) {
            const auto action = event.RetrieveData<BuyBuildingPanel::BuildAction>();
            std::printf(
                "  [frame %d] the hero's controller selects cell %s: %s\n", Engine::Time::frameCount(),
                At(action.cell).c_str(),
                action.data ? ("a site for " + action.data->BuildingName()).c_str() : "nothing to build");
        });
}

SiteSelectionWatch::~SiteSelectionWatch() {
    PlayerInterface::UnregisterInterfaceEvent(BuyBuildingPanel::ReceiveConstructionData, token);
}

}  // namespace Demo
