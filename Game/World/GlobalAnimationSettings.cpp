/*
 * Maps an attack style number to the authored maximum duration for that style.
 */
#include "Game/World/GlobalAnimationSettings.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GlobalAnimationSettings, Engine::Object, "GlobalAnimationSettings")

float GlobalAnimationSettings::GetMaxAttackDuration(int attackStyle) const {
    switch (attackStyle) {
        case 0:
            return maximumThrowAttackDuration;
        case 1:
            return maximumBowAttackDuration;
        case 2:
            return maximumSwordAttackDuration;
        default:
            // A fixed value: it equals the fields' defaults but does not follow authored changes
            // to them.
            return 1.5f;
    }
}
