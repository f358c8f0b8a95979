/*
 * Records GL lines and GUI labels in one shared static state instead of drawing them. The GL and
 * GUI setters change that state, and a finished line or label copies the colour and space in force
 * at that moment, so later setter calls leave earlier entries alone. BeginFrame empties the record
 * and resets the state, so a frame's output has to be read before the next call to it.
 */
#include "Engine/Rendering/ImmediateMode.h"

#include <array>

#include "Engine/Core/Console.h"
#include "Engine/Rendering/RenderingSystem.h"

namespace Engine {

namespace {
struct ImmediateState {
    std::vector<ImmediateLine> lines;
    std::vector<ImmediateLabel> labels;
    // GL state
    ImmediateSpace space = ImmediateSpace::World;
    // Holds which space was loaded at each push; there are no matrix values to restore.
    std::vector<ImmediateSpace> matrixStack;
    int mode = 0;  // 0: outside Begin/End
    Engine::Color color = Engine::Color::white();
    Vector3 pending;
    bool hasPending = false;
    // LINES toggles hasPending with each vertex, while a strip sets this once and keeps it until
    // the next Begin.
    bool hasStripStart = false;
    Engine::Color guiColor = Engine::Color::white();
};
ImmediateState& State() {
    static ImmediateState state;
    return state;
}
}  // namespace

// The reference is to the live record: later drawing adds to it and BeginFrame empties it.
const std::vector<ImmediateLine>& ImmediateMode::lines() {
    return State().lines;
}
const std::vector<ImmediateLabel>& ImmediateMode::labels() {
    return State().labels;
}

void ImmediateMode::BeginFrame() {
    ImmediateState& s = State();
    s.lines.clear();  // keeps capacity: no allocation once the frame's drawing has been seen
    s.labels.clear();
    // Pushes left unmatched in one frame must not carry over into the next.
    s.matrixStack.clear();
    s.space = ImmediateSpace::World;
    s.mode = 0;
    s.hasPending = s.hasStripStart = false;
    s.color = Engine::Color::white();
    s.guiColor = Engine::Color::white();
}

void GL::PushMatrix() {
    State().matrixStack.push_back(State().space);
}

void GL::PopMatrix() {
    ImmediateState& s = State();
    if (s.matrixStack.empty()) {
        Console::LogError("GL.PopMatrix without a matching PushMatrix");
        return;
    }
    s.space = s.matrixStack.back();
    s.matrixStack.pop_back();
}

void GL::LoadOrtho() {
    State().space = ImmediateSpace::Normalized;
}
void GL::LoadPixelMatrix() {
    State().space = ImmediateSpace::Pixels;
}

void GL::Begin(int mode) {
    RenderingSystem::Ensure();
    ImmediateState& s = State();
    s.mode = mode;
    // A line left half finished by the previous Begin must not join up with the first vertex of
    // this one.
    s.hasPending = s.hasStripStart = false;
}

void GL::End() {
    ImmediateState& s = State();
    if (s.mode == 0) Console::LogError("GL.End without a matching Begin");
    s.mode = 0;
}

void GL::Color(const Engine::Color& color) {
    State().color = color;
}

void GL::Vertex3(float x, float y, float z) {
    ImmediateState& s = State();
    const Vector3 v{x, y, z};
    // Vertices A, B, C, D give the lines A-B and C-D here, but A-B, B-C and C-D as a strip. A line
    // takes the colour current at its second vertex.
    if (s.mode == LINES) {
        if (s.hasPending) s.lines.push_back({s.pending, v, s.color, s.space});
        s.pending = v;
        s.hasPending = !s.hasPending;
    } else if (s.mode == LINE_STRIP) {
        if (s.hasStripStart) s.lines.push_back({s.pending, v, s.color, s.space});
        s.pending = v;
        s.hasStripStart = true;
    } else if (s.mode == 0) {
        Console::LogError("GL.Vertex outside Begin/End");
    }
    // Filled primitives draw no lines; they are not recorded.
}

Engine::Color GUI::color() {
    return State().guiColor;
}
void GUI::SetColor(const Engine::Color& value) {
    State().guiColor = value;
}

void GUI::Label(const Rect& position, const std::string& text) {
    GUIStyle label;
    label.normal.textColor = Engine::Color::white();
    Label(position, text, label);
}

void GUI::Label(const Rect& position, const std::string& text, const GUIStyle& style) {
    RenderingSystem::Ensure();
    ImmediateState& s = State();
    s.labels.push_back(
        {position, text, style.fontSize, style.alignment, s.guiColor * style.normal.textColor});
}

}  // namespace Engine
