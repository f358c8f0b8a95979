/*
 * Collects gizmo shapes in one list shared by the whole program. Each draw call goes through
 * Record, which stores the current colour with the shape, so SetColor affects only later shapes.
 * Shapes pile up until Clear, which also resets the colour to white.
 */
#include "Engine/Rendering/Debug.h"

#include "Engine/Rendering/RenderingSystem.h"

namespace Engine {

namespace {
struct GizmoState {
    Color color = Color::white();
    std::vector<GizmoShape> shapes;
};
GizmoState& State() {
    static GizmoState state;
    return state;
}
void Record(GizmoKind kind, Vector3 a, Vector3 b) {
    RenderingSystem::Ensure();
    State().shapes.push_back({kind, a, b, State().color});
}
}  // namespace

Color Gizmos::color() {
    return State().color;
}
void Gizmos::SetColor(Color value) {
    State().color = value;
}
void Gizmos::DrawLine(Vector3 from, Vector3 to) {
    Record(GizmoKind::Line, from, to);
}
void Gizmos::DrawCube(Vector3 center, Vector3 size) {
    Record(GizmoKind::Cube, center, size);
}
void Gizmos::DrawWireCube(Vector3 center, Vector3 size) {
    Record(GizmoKind::WireCube, center, size);
}
void Gizmos::DrawSphere(Vector3 center, float radius) {
    // A sphere's radius travels in x of the second vector, where cubes keep their size.
    Record(GizmoKind::Sphere, center, {radius, 0.0f, 0.0f});
}
void Gizmos::DrawWireSphere(Vector3 center, float radius) {
    Record(GizmoKind::WireSphere, center, {radius, 0.0f, 0.0f});
}

// Refers to the live list, so later draws or Clear change it.
const std::vector<GizmoShape>& Gizmos::drawn() {
    return State().shapes;
}

void Gizmos::Clear() {
    State().shapes.clear();
    State().color = Color::white();
}

}  // namespace Engine
