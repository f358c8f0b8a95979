/*
 * Smooths the unscaled frame time, stores its inverse in a ring buffer once per update, and draws
 * the buffer as a line graph with a coloured reading and three scale labels. Update writes the
 * slot at currentIndex, and OnGUI starts reading at the slot after it, so the graph runs from the
 * oldest sample to the newest. Indexes wrap by cacheSize rather than by the vector's own size, so
 * the two must stay equal; GenerateCache sets them together.
 */
#include "Z_External/QuorvelFramework/Profile/FramerateProfiler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/ImmediateMode.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/Rendering/Shader.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::Profile::FramerateProfiler, Engine::Behaviour,
                     "Quorvel.Profile.FramerateProfiler")

namespace Quorvel::Profile {

namespace {
constexpr const char* kLineShader = "Hidden/Internal-Colored";
// What a target of -1 (the platform's default pace) stands for.
constexpr float kDefaultRate = 60.f;

std::string Whole(float value) {
    return std::to_string(static_cast<long long>(std::lround(value)));
}
}  // namespace

void FramerateProfiler::GenerateCache(int newSize) {
    cacheSize = std::max(newSize, 1);
    std::vector<float> fresh(static_cast<size_t>(cacheSize), -1.f);
    std::copy_n(framerateCache.begin(), std::min(framerateCache.size(), fresh.size()), fresh.begin());
    framerateCache = std::move(fresh);
    // Shrinking may leave the index past the end: going from 300 slots to 100 at index 250 gives
    // 99, and the next write wraps to 0.
    currentIndex = std::min(currentIndex, cacheSize - 1);
}

// With a target of 60, the bands are 60 and up, above 30, above 10, and the rest. At a target of
// 20 or less the third band is empty, because half the target is already 10 or lower.
Engine::Color FramerateProfiler::GetColor(float fps) const {
    if (fps >= targetFPS) return displayColors[0];
    if (fps > targetFPS * 0.5f) return displayColors[1];
    if (fps > 10.f) return displayColors[2];
    return displayColors[3];
}

void FramerateProfiler::LoadResources() {
    Engine::Shader* shader = Engine::Shader::Find(kLineShader);
    if (!shader) {
        Log::LogMsg(Log::MsgType::Warning, "FramerateProfiler",
                    std::string("Unable to find shader ") + kLineShader);
        shader = Engine::Shader::Find("Diffuse");
    }
    material = std::make_unique<Engine::Material>(shader);
}

void FramerateProfiler::Start() {
    GenerateCache(cacheSize);
    LoadResources();
}

void FramerateProfiler::Update() {
    if (targetApplication) {
        const int target = Engine::Application::targetFrameRate();
        targetFPS = target > 0 ? static_cast<float>(target) : kDefaultRate;
    }
    // Moves a tenth of the way to the new frame time. Starting from 0 with steady 0.02 s frames,
    // it gives 0.002, then 0.0038, so the rate reads far too high at first and settles towards 50.
    deltaTime += (Engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    // Covers an update before the buffer exists, and raises cacheSize to at least 1 before the
    // modulo below.
    if (framerateCache.empty()) GenerateCache(cacheSize);
    currentIndex = (currentIndex + 1) % cacheSize;
    framerateCache[static_cast<size_t>(currentIndex)] = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
}

void FramerateProfiler::OnGUI() {
    if (framerateCache.empty()) return;
    using Engine::GL;
    const float width = 1.f - 2.f * margin.x;
    // Maps graph coordinates, 0 to 1 each way, into the orthographic view. With margins of 0.02
    // and a size of 0.5, the corner (1, 1) lands at (0.98, 0.52). Nothing is clamped, so a rate
    // above the target draws above the frame.
    auto at = [&](float x, float y) { GL::Vertex3(margin.x + x * width, margin.y + y * size, 0.f); };
    GL::PushMatrix();
    GL::LoadOrtho();
    GL::Begin(GL::LINES);
    GL::Color(Engine::Color::white());
    const float outline[][4] = {{0, 0, 1, 0}, {1, 0, 1, 1},         {1, 1, 0, 1},
                                {0, 1, 0, 0}, {0, 0.66f, 1, 0.66f}, {0, 0.33f, 1, 0.33f}};
    for (const auto& edge : outline) {
        at(edge[0], edge[1]);
        at(edge[2], edge[3]);
    }
    GL::Color(Engine::Color{1.f, 0.f, 0.f, 1.f});
    const float n = static_cast<float>(cacheSize);
    // With 4 slots and currentIndex 1, the segments join slots 2-3, 3-0 and 0-1. Stopping before i
    // reaches cacheSize avoids a segment from the newest sample back to the oldest.
    for (int i = 1; i < cacheSize; ++i) {
        const float from = framerateCache[static_cast<size_t>((currentIndex + i) % cacheSize)] / targetFPS;
        const float to = framerateCache[static_cast<size_t>((currentIndex + i + 1) % cacheSize)] / targetFPS;
        at(static_cast<float>(i - 1) / n, from);
        at(static_cast<float>(i) / n, to);
    }
    GL::End();
    GL::PopMatrix();

    const float screenWidth = static_cast<float>(Engine::Screen::width());
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    const float current = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
    Engine::GUIStyle style;
    style.alignment = Engine::TextAnchor::UpperRight;
    style.fontSize = static_cast<int>(screenHeight * 2.f / 25.f);
    style.normal.textColor = GetColor(current);
    Engine::GUI::Label(Engine::Rect{0.f, 0.f, screenWidth, screenHeight * 2.f / 25.f}, Whole(current), style);

    style.fontSize = static_cast<int>(screenHeight * 0.05f);
    style.normal.textColor = Engine::Color::white();
    const float right = (margin.x + width) * screenWidth;
    // For a target of 60 these label 60, 40 and 20, each starting at the height of its line.
    for (float level : {1.f, 0.6666667f, 0.33333334f}) {
        // GUI rows run down from the top of the screen; the graph runs up from its bottom margin.
        const float y = screenHeight * (1.f - (margin.y + level * size));
        Engine::GUI::Label(Engine::Rect{0.f, y, right, static_cast<float>(style.fontSize)},
                           Whole(targetFPS * level), style);
    }
}

}  // namespace Quorvel::Profile
