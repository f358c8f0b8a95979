#pragma once
// Keyboard keys. Printable keys carry their lower-case character code so data files and logs read naturally.
#include <boost/describe/enum.hpp>

namespace Engine {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 256,
    DownArrow,
    RightArrow,
    LeftArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
};
BOOST_DESCRIBE_ENUM(KeyCode, None, Backspace, Tab, Return, Escape, Space, Alpha0, Alpha1, Alpha2, Alpha3,
                    Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, A, B, C, D, E, F, G, H, I, J, K, L, M, N,
                    O, P, Q, R, S, T, U, V, W, X, Y, Z, Delete, UpArrow, DownArrow, RightArrow, LeftArrow,
                    LeftShift, RightShift, LeftControl, RightControl)

// One past the highest key code: the size of a table indexed by key.
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::RightControl) + 1;

}  // namespace Engine
