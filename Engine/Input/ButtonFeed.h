#pragma once
// One key or mouse button: presses and releases fed between frames become held / down / up per frame.
// Transitions queue up, so a press and a release fed before one frame show as down in that frame and up in
// the next, never lost.
#include <array>
#include <cstdint>

namespace Engine {

class ButtonFeed {
public:
    void Press() { Push(true); }
    void Release() { Push(false); }

    // Takes at most one queued transition into this frame's state.
    void Sample() {
        down = up = false;
        if (count == 0) return;
        held = queue[0];
        down = held;
        up = !held;
        for (int i = 1; i < count; ++i) queue[i - 1] = queue[i];
        --count;
    }

    bool isHeld() const { return held; }
    bool wentDown() const { return down; }
    bool wentUp() const { return up; }

private:
    void Push(bool pressed) {
        const bool last = count > 0 ? queue[count - 1] : held;
        if (last == pressed) return;  // already in that state
        if (count == static_cast<int>(queue.size())) {
            // A burst longer than the queue: transitions alternate, so dropping the last one ends in
            // `pressed`.
            --count;
            return;
        }
        queue[count++] = pressed;
    }

    std::array<bool, 4> queue{};
    std::uint8_t count = 0;
    bool held = false;
    bool down = false;
    bool up = false;
};

}  // namespace Engine
