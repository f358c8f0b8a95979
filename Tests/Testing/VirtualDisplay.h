#pragma once
// A virtual X server (Xvfb) for the tests that open a window: started once per test program on a display
// number of its own choosing, with Mesa's software renderer, and stopped when the program ends. Tests skip
// (not fail) where none can be started.
#include <string>

namespace Engine::Testing {

class VirtualDisplay {
public:
    // Points DISPLAY at the running server, starting it first; false with the reason in `why` when no server
    // can be started.
    static bool Ensure(std::string& why);
};

}  // namespace Engine::Testing

// Skips the current test when no virtual X server can be started.
#define VANDREL_REQUIRE_DISPLAY()                                                                       \
    do {                                                                                                \
        std::string vandrelNoDisplay;                                                                   \
        if (!::Engine::Testing::VirtualDisplay::Ensure(vandrelNoDisplay))                               \
            GTEST_SKIP() << "no X server could be started for the window (" << vandrelNoDisplay << ")"; \
    } while (false)
