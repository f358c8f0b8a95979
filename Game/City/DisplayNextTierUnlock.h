#pragma once
// Writes on a locked tier's marker how many buildings are still needed to unlock it.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/UIText.h"

class DisplayNextTierUnlock : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UIText> text;  // authored

    void SetNextTierUnlockNumber(int number);

private:
    BOOST_DESCRIBE_CLASS(DisplayNextTierUnlock, (Engine::Behaviour), (text), (), ())
};
