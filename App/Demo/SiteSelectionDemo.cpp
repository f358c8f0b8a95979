/*
 * Registers a printing callback for BuyBuildingPanel::ReceiveConstructionData in the constructor
 * and unregisters it by its token in the destructor, so the output lasts as long as the object
 * does.
 */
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
            if (!action.data) return;  // the cells the hero crosses without a site to offer stay quiet
            std::printf("  [frame %d] the hero's controller selects cell %s: a site for %s\n",
                        Engine::Time::frameCount(), At(action.cell).c_str(),
                        action.data->BuildingName().c_str());
        });
}

SiteSelectionWatch::~SiteSelectionWatch() {
    // The token belongs to this one registration; with copying deleted in the class, it is given
    // back once.
    PlayerInterface::UnregisterInterfaceEvent(BuyBuildingPanel::ReceiveConstructionData, token);
}

}  // namespace Demo
