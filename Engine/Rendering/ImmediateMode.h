#pragma once
// Immediate-mode drawing of the OnGUI pass: GL lines and GUI labels. Headless, every call is recorded for the
// frame (the record is cleared just before the next OnGUI pass), so tests read what the frame drew.
#include <string>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/TextAnchor.h"

namespace Engine {

class Material;

// The coordinates a GL vertex was given in, by the matrix loaded when it was drawn.
enum class ImmediateSpace { World, Normalized, Pixels };

struct ImmediateLine {
    Vector3 start;
    Vector3 end;
    Color color;
    ImmediateSpace space = ImmediateSpace::World;
};

struct GUIStyleState {
    Color textColor = Color::black();
};

struct GUIStyle {
    int fontSize = 0;  // 0: the default font size
    TextAnchor alignment = TextAnchor::UpperLeft;
    GUIStyleState normal;
    bool richText = true;
    bool wordWrap = false;
};

struct ImmediateLabel {
    Rect position;  // GUI coordinates: pixels from the top left, y down
    std::string text;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color;  // GUI colour times the style's text colour
};

class ImmediateMode {
public:
    static const std::vector<ImmediateLine>& lines();
    static const std::vector<ImmediateLabel>& labels();
    // Clears the record; the renderer calls it before each OnGUI pass.
    static void BeginFrame();
};

class GL {
public:
    static constexpr int LINES = 1;
    static constexpr int LINE_STRIP = 2;
    static constexpr int TRIANGLES = 4;
    static constexpr int QUADS = 7;

    static void PushMatrix();
    static void PopMatrix();
    // Vertices in the unit square (0 to 1, origin bottom left).
    static void LoadOrtho();
    // Vertices in screen pixels.
    static void LoadPixelMatrix();
    static void Begin(int mode);
    static void End();
    static void Color(const Engine::Color& color);
    static void Vertex3(float x, float y, float z);
    static void Vertex(const Vector3& v) { Vertex3(v.x, v.y, v.z); }
};

class GUI {
public:
    static Engine::Color color();
    static void SetColor(const Engine::Color& value);
    static void Label(const Rect& position, const std::string& text);
    static void Label(const Rect& position, const std::string& text, const GUIStyle& style);
};

}  // namespace Engine
