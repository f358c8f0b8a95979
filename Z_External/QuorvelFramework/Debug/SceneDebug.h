#pragma once
// Development drawing in the 3D scene. Every call is accepted and draws nothing, so game code and the
// containers may call these every frame at no cost beyond the call.
#include <span>

#include "Engine/Math/Color.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Transform;
}

namespace Quorvel::Debug {

class SceneDebug {
public:
    SceneDebug() = delete;

    static void Draw3DCross(Engine::Vector3 /*position*/, float /*size*/, Engine::Color /*color*/,
                            float /*duration*/, bool /*depthTest*/) {}
    static void DrawCube(Engine::Vector3 /*center*/, Engine::Vector3 /*size*/, Engine::Color /*color*/,
                         float /*duration*/, bool /*depthTest*/) {}
    // The short form the game uses.
    static void DrawCube(bool /*depthTest*/, Engine::Vector3 /*center*/, Engine::Vector3 /*size*/) {}
    // A box on the ground: the rectangle's y is world z.
    static void DrawRectXZ(const Engine::Rect& /*rect*/, float /*yPos*/, float /*height*/,
                           Engine::Color /*color*/, float /*duration*/, bool /*depthTest*/) {}
    static void DrawPath(std::span<const Engine::Vector2> /*list*/, Engine::Color /*color*/,
                         float /*duration*/, bool /*depthTest*/) {}
    static void DrawPath(std::span<const Engine::Vector3> /*list*/, Engine::Color /*color*/,
                         float /*duration*/, bool /*depthTest*/) {}
    static void DrawPathWithOffset(std::span<const Engine::Vector3> /*list*/, Engine::Vector3 /*offset*/,
                                   Engine::Color /*color*/, float /*duration*/, bool /*depthTest*/) {}
    static void DrawHierarchy(const Engine::Transform& /*root*/, Engine::Color /*color*/, float /*duration*/,
                              bool /*depthTest*/, int /*maxDepth*/) {}
    static void DrawRay(const Engine::Ray& /*ray*/, float /*distance*/, Engine::Color /*color*/,
                        float /*duration*/, bool /*depthTest*/) {}
};

}  // namespace Quorvel::Debug
