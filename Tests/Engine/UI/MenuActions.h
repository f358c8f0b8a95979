#pragma once
// What a menu's buttons call by name in the interface tests: every call is written down in order.
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"

namespace UITests {

class MenuActions : public Engine::Behaviour {
public:
    std::vector<std::string> calls;

    void Resume() { calls.push_back("Resume"); }
    void OpenPage(const std::string& page) { calls.push_back("OpenPage:" + page); }
    void SetVolume(float volume) {
        calls.push_back("SetVolume:" + std::to_string(static_cast<int>(volume * 100)));
    }
    void CloseMenu() { Engine::DestroyImmediate(gameObject()); }

    BOOST_DESCRIBE_CLASS(MenuActions, (Engine::Behaviour), (Resume, OpenPage, SetVolume, CloseMenu), (), ())
};

}  // namespace UITests
