#pragma once
// The key that the chest-opening sequence shows: of the authored key models, only the one of the door the
// chest unlocks is shown.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

class KeyRevealDisplay : public Engine::Behaviour {
public:
    struct KeyReveal {
        Engine::Ref<Engine::GameObject> key;
        std::string unlockName;
        BOOST_DESCRIBE_CLASS(KeyReveal, (), (key, unlockName), (), ())
    };

    std::vector<KeyReveal> keys;

    void SetKeyRevealDisplay(const std::string& unlockName);

private:
    BOOST_DESCRIBE_CLASS(KeyRevealDisplay, (Engine::Behaviour), (keys), (), ())
};
