#pragma once
// Puts the outside-service stand-ins back to their first-run state whenever the application resets.
#include "Engine/Core/EngineSystem.h"

namespace Engine {

class ServicesSystem : public EngineSystem {
public:
    // Called by every stand-in entry point, so a reset follows any use.
    static void EnsureRegistered();
    void Reset() override;

private:
    ServicesSystem() = default;
    static ServicesSystem& Instance();
    bool registered = false;
};

}  // namespace Engine
