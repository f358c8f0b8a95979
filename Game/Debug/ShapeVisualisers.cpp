/*
 * Draws debugging shapes from three independent components. MathLibDebugger draws the test
 * selected by mathTest as gizmos. NavmeshAgentDebugger finds the agent and prepares a line in
 * Start, then follows the path's corners in Update. CameraProjectionDebug builds its material in
 * Start and projects world points to pixels in OnGUI, labels first and the sphere's two circles
 * after. The last two own their materials and draw nothing when the agent or the camera is
 * missing.
 */
#include "Game/Debug/ShapeVisualisers.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Rect.h"
#include "Engine/Rendering/Debug.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/Shader.h"
#include "Z_External/QuorvelFramework/MathUtils.h"

ENGINE_REGISTER_TYPE(MathLibDebugger, Engine::Behaviour, "MathLibDebugger")
ENGINE_REGISTER_TYPE(MathLibDebugger::VectorOrientation, void, "MathLibDebugger.VectorOrientation")
ENGINE_REGISTER_TYPE(Dev::AI::NavmeshAgentDebugger, Engine::Behaviour, "Dev.AI.NavmeshAgentDebugger")
ENGINE_REGISTER_TYPE(CameraProjectionDebug, Engine::Behaviour, "CameraProjectionDebug")

using Engine::Vector3;

// ---- Math tests ------------------------------------------------------------------------------------------

bool MathLibDebugger::VectorOrientation::SameOrientation() const {
    return MathUtils::IsSameOrientation(direction, start - end, eps);
}

void MathLibDebugger::VectorOrientation::OnDrawGizmo() const {
    Engine::Gizmos::SetColor(Engine::Color::grey());
    Engine::Gizmos::DrawLine(Vector3::zero(), direction * 100.f);
    Engine::Gizmos::SetColor(SameOrientation() ? Engine::Color::green() : Engine::Color::red());
    Engine::Gizmos::DrawLine(start, end);
    Engine::Gizmos::DrawCube(start, Vector3::one() * 0.05f);
}

// Called from both Start and OnDrawGizmos, so drawing does not depend on Start having run. The
// address check keeps the test listed once; without it each pass would add another entry and draw
// it again. The list points at this component's own member and owns nothing.
void MathLibDebugger::Register() {
    for (const IMathTest* test : mathTests)
        if (test == &vectorOrientation) return;
    mathTests.push_back(&vectorOrientation);
}

void MathLibDebugger::Start() {
    Register();
}

void MathLibDebugger::OnDrawGizmos() {
    Register();
    for (const IMathTest* test : mathTests) test->DrawGizmo(mathTest);
}

// ---- Navigation paths ------------------------------------------------------------------------------------

namespace Dev::AI {

Engine::Color NavmeshAgentDebugger::PathColor(Engine::NavMeshPathStatus status) {
    switch (status) {
        case Engine::NavMeshPathStatus::PathInvalid:
            return Engine::Color::red();
        case Engine::NavMeshPathStatus::PathPartial:
            return Engine::Color::yellow();
        case Engine::NavMeshPathStatus::PathComplete:
            // Leaves the switch for the green below, which also covers a value outside these
            // three.
            break;
    }
    return Engine::Color::green();
}

void NavmeshAgentDebugger::Start() {
    navmeshAgent = gameObject().GetComponent<Engine::NavMeshAgent>();
    // With drawRuntime off no renderer is looked up or added, so Update draws debug lines only,
    // unless lineRenderer was authored.
    if (!drawRuntime) return;
    Engine::LineRenderer* line = gameObject().GetComponent<Engine::LineRenderer>();
    if (!line) line = &gameObject().AddComponent<Engine::LineRenderer>();
    line->startWidth = kLineWidth;
    line->endWidth = kLineWidth;
    lineMaterial = std::make_unique<Engine::Material>(
        Engine::Shader::Find("Legacy Shaders/Particles/Alpha Blended Premultiply"));
    // The renderer gets a raw pointer while lineMaterial keeps ownership, so the material has to
    // live as long as the renderer uses it.
    line->sharedMaterials = {lineMaterial.get()};
    lineRenderer = line;
}

void NavmeshAgentDebugger::Update() {
    const Engine::NavMeshAgent* agent = navmeshAgent.get();
    if (!agent || !agent->hasPath()) return;
    const Engine::NavMeshPath& path = agent->path();
    const Engine::Color color = PathColor(path.status());
    const std::vector<Vector3>& corners = path.corners();
    // Starts at 1 to pair each corner with the one before it: 4 corners give 3 segments, and 0 or
    // 1 corner gives none.
    for (size_t i = 1; i < corners.size(); ++i) Engine::Debug::DrawLine(corners[i - 1], corners[i], color);
    Engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    line->SetEnabled(true);
    // A single colour key and a single alpha key give the whole line the status colour at full
    // opacity.
    line->colorGradient.SetKeys({{color, 0.f}}, {{1.f, 0.f}});
    line->SetPositions(corners);
}

}  // namespace Dev::AI

// ---- Screen projection -----------------------------------------------------------------------------------

void CameraProjectionDebug::Start() {
    lineMaterial = std::make_unique<Engine::Material>(Engine::Shader::Find("Hidden/Internal-Colored"));
    lineMaterial->SetInt("_SrcBlend", 5);   // source alpha
    lineMaterial->SetInt("_DstBlend", 10);  // one minus source alpha
    lineMaterial->SetInt("_Cull", 0);
    lineMaterial->SetInt("_ZWrite", 0);
    lineMaterial->SetInt("_ZTest", 8);  // always
}

// Emits vertices in pairs, so the caller must already have loaded the pixel matrix and begun
// LINES. With 64 segments each step is 5.625 degrees; segment 16 falls at 90 degrees, where c is
// about 0 and s is the radius.
void CameraProjectionDebug::DrawCircle(const Engine::Camera& camera, Vector3 center, float radius,
                                       bool aroundZ) const {
    constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;
    const auto pointAt = [&](int segment) {
        const float angle =
            static_cast<float>(segment) * 360.f / static_cast<float>(numSegments) * kDegreesToRadians;
        const float c = std::cos(angle) * radius;
        const float s = std::sin(angle) * radius;
        // In the plane of the world x and y axes, or of the x and z axes.
        return camera.WorldToScreenPoint(aroundZ ? center + Vector3{c, s, 0.f} : center + Vector3{c, 0.f, s});
    };
    for (int i = 0; i <= numSegments; ++i) {
        const Vector3 from = pointAt(i);
        const Vector3 to = pointAt(i + 1);
        // The whole segment is dropped when either end is not beyond the near plane, because
        // points behind the camera do not project to meaningful pixels.
        if (from.z <= camera.nearClipPlane || to.z <= camera.nearClipPlane) continue;
        Engine::GL::Vertex3(from.x, from.y, 0.f);
        Engine::GL::Vertex3(to.x, to.y, 0.f);
    }
}

void CameraProjectionDebug::OnGUI() {
    const Engine::Camera* camera = cam.get();
    if (!camera) return;
    const float height = static_cast<float>(camera->pixelHeight());
    const Engine::Color previous = Engine::GUI::color();
    Engine::GUI::SetColor(Engine::Color::red());
    // A blank box in the GUI colour.
    Engine::GUIStyle square;
    square.normal.textColor = Engine::Color::white();
    for (const Vector3& corner : projectedCorners) {
        const Vector3 screen = camera->WorldToScreenPoint(corner);
        // Screen y grows upwards and GUI y downwards, hence the flip. At a height of 1080, screen
        // point (100, 200) gives a 10 by 10 box starting at (95, 875), centred on (100, 880).
        Engine::GUI::Label(Engine::Rect{screen.x - 5.f, height - screen.y - 5.f, 10.f, 10.f}, "", square);
    }
    // Restored before the early return below, so the red does not tint GUI drawn later.
    Engine::GUI::SetColor(previous);
    if (!drawBoundingSphere || !lineMaterial || numSegments < 0) return;
    // Half the box's diagonal, so the sphere reaches its corners: extents of (1, 2, 2) give a
    // radius of 3.
    const float radius = bounds.extents.magnitude();
    Engine::GL::PushMatrix();
    Engine::GL::LoadPixelMatrix();
    Engine::GL::Begin(Engine::GL::LINES);
    Engine::GL::Color(boundingSphereColor);
    DrawCircle(*camera, bounds.center, radius, true);
    DrawCircle(*camera, bounds.center, radius, false);
    Engine::GL::End();
    Engine::GL::PopMatrix();
}
