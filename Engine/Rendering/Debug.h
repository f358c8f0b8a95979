#pragma once
// Debug drawing in the scene. Lines and rays are shown only by the editor, so here they cost a call and
// draw nothing. Gizmos are recorded (with the colour current when drawn) for tests, and cleared with the
// frame's immediate-mode record.
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Debug {
public:
    static void DrawLine(Vector3, Vector3, Color = Color::white(), float = 0.0f, bool = true) {}
    static void DrawRay(Vector3, Vector3, Color = Color::white(), float = 0.0f, bool = true) {}
};

enum class GizmoKind { Line, Cube, WireCube, Sphere, WireSphere };

struct GizmoShape {
    GizmoKind kind = GizmoKind::Line;
    Vector3 a;  // line start, or centre
    Vector3 b;  // line end, box size, or (radius, 0, 0)
    Color color;
};

class Gizmos {
public:
    static Color color();
    static void SetColor(Color value);
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawRay(Vector3 from, Vector3 direction) { DrawLine(from, from + direction); }
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireSphere(Vector3 center, float radius);

    static const std::vector<GizmoShape>& drawn();
    static void Clear();
};

}  // namespace Engine
