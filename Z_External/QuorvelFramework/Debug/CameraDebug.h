#pragma once
// Development drawing on the screen, in pixels or in normalised coordinates. Every drawing call is accepted
// and draws nothing.
#include <string_view>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Screen.h"

namespace Quorvel::Debug {

class CameraDebug {
public:
    CameraDebug() = delete;

    static void DrawRect(Engine::Vector2 /*position*/, Engine::Vector2 /*rectSize*/, Engine::Color /*color*/,
                         float /*duration*/) {}
    static void DrawLine(Engine::Vector2 /*start*/, Engine::Vector2 /*end*/, float /*width*/,
                         Engine::Color /*color*/, float /*duration*/) {}
    static void DrawCircle(Engine::Vector2 /*center*/, float /*radius*/, float /*width*/, int /*pointCount*/,
                           Engine::Color /*color*/, float /*duration*/) {}
    static void DrawCross(Engine::Vector2 /*position*/, float /*size*/, float /*width*/,
                          Engine::Color /*color*/, float /*duration*/) {}
    static void DrawText(Engine::Vector2 /*pos*/, std::string_view /*text*/, Engine::Color /*color*/,
                         float /*duration*/) {}

    static void DrawRectNormalized(Engine::Vector2 /*position*/, Engine::Vector2 /*rectSize*/,
                                   Engine::Color /*color*/, float /*duration*/) {}
    static void DrawLineNormalized(Engine::Vector2 /*start*/, Engine::Vector2 /*end*/, float /*width*/,
                                   Engine::Color /*color*/, float /*duration*/) {}
    static void DrawTextNormalized(Engine::Vector2 /*pos*/, std::string_view /*text*/,
                                   Engine::Color /*color*/, float /*duration*/) {}
    static void DrawCrossNormalized(Engine::Vector2 /*position*/, float /*size*/, float /*width*/,
                                    Engine::Color /*color*/, float /*duration*/) {}

    // The screen's size in pixels.
    static Engine::Vector2 GetScreenSize() {
        return {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
    }
};

}  // namespace Quorvel::Debug
