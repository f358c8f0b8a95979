/*
 * Draws a list of points as line segments in an orthographic view where the screen spans 0 to 1.
 * OnGUI hands over to Render, which converts each point and needs a material, so nothing appears
 * until one is assigned or LoadResources has made one.
 */
#include "Z_External/QuorvelFramework/Rendering/LineRenderer2D.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Rendering/Shader.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Rendering::LineRenderer2D, Engine::Behaviour,
                     "Quorvel.Rendering.LineRenderer2D")

namespace Quorvel::Rendering {

namespace {
constexpr const char* kLineShader = "Hidden/Internal-Colored";
}

void LineRenderer2D::Start() {
    LoadResources();
}

void LineRenderer2D::LoadResources() {
    // Keeps a material that is already assigned, and makes a repeated call do nothing.
    if (material) return;
    Engine::Shader* shader = Engine::Shader::Find(kLineShader);
    if (!shader) {
        Log::LogMsg(Log::MsgType::Warning, "UILineRenderer",
                    std::string("Unable to find shader ") + kLineShader);
        shader = Engine::Shader::Find("Diffuse");
    }
    ownMaterial = std::make_unique<Engine::Material>(shader);
    // ownMaterial owns the object and must keep it for as long as material points to it.
    material = ownMaterial.get();
}

// In eScreenSize mode the pixel (960, 270) on a 1920 by 1080 screen becomes (0.5, 0.25).
Engine::Vector2 LineRenderer2D::ConvertPosition(Engine::Vector2 pos) const {
    if (worldSpace == EWorldSpace::eNormal) return pos;
    // A screen not yet sized counts as one pixel wide and high.
    const float width = static_cast<float>(std::max(1, Engine::Screen::width()));
    const float height = static_cast<float>(std::max(1, Engine::Screen::height()));
    return {pos.x / width, pos.y / height};
}

void LineRenderer2D::OnGUI() {
    Render();
}

void LineRenderer2D::Render() {
    Engine::Material* drawing = material.get();
    if (positions.size() < 2 || !drawing) return;
    Engine::GL::PushMatrix();
    drawing->SetPass(0);
    Engine::GL::LoadOrtho();
    Engine::GL::Begin(Engine::GL::LINES);
    Engine::GL::Color(color);
    auto vertex = [&](Engine::Vector2 point) {
        const Engine::Vector2 p = ConvertPosition(point);
        Engine::GL::Vertex3(p.x, p.y, 0.f);
    };
    // LINES takes vertices in pairs, so inner points are sent twice: three points make 4 vertices,
    // or 6 with loop.
    for (size_t i = 1; i < positions.size(); ++i) {
        vertex(positions[i - 1]);
        vertex(positions[i]);
    }
    if (loop) {
        vertex(positions.back());
        vertex(positions.front());
    }
    Engine::GL::End();
    Engine::GL::PopMatrix();
}

}  // namespace Quorvel::Rendering
