/*
 * Answers for a line's points, its width and colour along the length, and the box around it. Width
 * and colour are worked out from the fields on each call, so edits to the public fields take
 * effect at once.
 */
#include "Engine/Rendering/LineRenderer.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::LineRenderer, Engine::Renderer, "Engine.LineRenderer")

namespace Engine {

// Logs the failure itself, so callers only have to fall back: reads return zero and writes do
// nothing.
bool LineRenderer::ValidIndex(int index) const {
    if (index >= 0 && index < positionCount()) return true;
    Console::LogError("LineRenderer on '" + gameObject().name() + "': no point " + std::to_string(index) +
                      " (has " + std::to_string(positionCount()) + ")");
    return false;
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line.
    positions.resize(size_t(std::max(0, count)), Vector3::zero());
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (!ValidIndex(index)) return Vector3::zero();
    return positions[size_t(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (!ValidIndex(index)) return;
    positions[size_t(index)] = position;
}

int LineRenderer::GetPositions(std::vector<Vector3>& out) const {
    out = positions;
    return positionCount();
}

float LineRenderer::WidthAt(float t) const {
    // One key is enough for the curve to replace both end widths. Without keys, widths 1 and 3 at
    // t = 0.5 give 2, which a multiplier of 2 makes 4.
    const float base =
        widthCurve.length() > 0 ? widthCurve.Evaluate(t) : Mathf::Lerp(startWidth, endWidth, t);
    return base * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
    return colorGradient.empty() ? Color::Lerp(startColor, endColor, t) : colorGradient.Evaluate(t);
}

float LineRenderer::MaxWidth() const {
    if (widthCurve.length() == 0) return std::max(startWidth, endWidth) * widthMultiplier;
    // Starting from 0 means a curve with only negative keys counts as zero width.
    float widest = 0.f;
    for (const Keyframe& key : widthCurve.keys) widest = std::max(widest, key.value);
    return widest * widthMultiplier;
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Renderer::bounds();
    const Matrix4x4 toWorld = useWorldSpace ? Matrix4x4::identity() : transform().localToWorldMatrix();
    // Starts as a zero-size box on the first point, so the world origin is not drawn in.
    Bounds out(toWorld.MultiplyPoint3x4(positions.front()), Vector3::zero());
    for (const Vector3& p : positions) out.Encapsulate(toWorld.MultiplyPoint3x4(p));
    out.Expand(MaxWidth());
    return out;
}

}  // namespace Engine
