#include "Engine/Services/ServicesSystem.h"

#include "Engine/Core/Application.h"
#include "Engine/Services/AdsSdk.h"
#include "Engine/Services/AnalyticsSdk.h"
#include "Engine/Services/HapticPlugin.h"
#include "Engine/Services/StoreSdk.h"

namespace Engine {

ServicesSystem& ServicesSystem::Instance() {
    static ServicesSystem system;
    return system;
}

void ServicesSystem::EnsureRegistered() {
    ServicesSystem& system = Instance();
    if (system.registered) return;
    // Set before registering, so a nested call returns instead of registering twice.
    system.registered = true;
    Application::RegisterSystem(system);
}

void ServicesSystem::Reset() {
    HapticPlugin::ResetState();
    AnalyticsSdk::ResetState();
    AdsSdk::ResetState();
    StoreSdk::ResetState();
}

}  // namespace Engine
