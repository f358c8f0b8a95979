/*
 * Turns the number it is given into text on the authored label; without a label nothing happens.
 */
#include "Game/City/DisplayNextTierUnlock.h"

#include <string>

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DisplayNextTierUnlock, Engine::Behaviour, "DisplayNextTierUnlock")

void DisplayNextTierUnlock::SetNextTierUnlockNumber(int number) {
    if (Engine::UIText* label = text.get()) label->text = std::to_string(number);
}
