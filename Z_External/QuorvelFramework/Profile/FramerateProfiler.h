#pragma once
// An on-screen frame-rate graph for debugging: the smoothed rate of the last cacheSize frames against the
// target rate, the current rate as a coloured label, and the graph's scale.
#include <array>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Material.h"

namespace Quorvel::Profile {

class FramerateProfiler : public Engine::Behaviour {
public:
    // Authored.
    bool targetApplication = true;  // follow the application's target frame rate
    float targetFPS = 60.f;         // the top of the graph
    Engine::Vector2 margin{0.02f, 0.02f};
    float size = 0.5f;  // graph height, 0.2 to 1 of the screen
    std::array<Engine::Color, 4> displayColors{
        Engine::Color{0.f, 1.f, 0.f, 1.f}, Engine::Color{1.f, 0.92156863f, 0.015686275f, 1.f},
        Engine::Color{1.f, 0.8f, 0.f, 1.f}, Engine::Color{1.f, 0.f, 0.f, 1.f}};

    int CacheSize() const { return cacheSize; }
    void SetCacheSize(int value) { GenerateCache(value); }
    // Keeps as many old samples as fit, from the start; new slots are empty (-1). At least one slot.
    void GenerateCache(int newSize);
    Engine::Color GetColor(float fps) const;
    const std::vector<float>& Samples() const { return framerateCache; }
    float SmoothedDeltaTime() const { return deltaTime; }

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void LoadResources();

    int cacheSize = 300;
    int currentIndex = 0;
    std::vector<float> framerateCache;
    std::unique_ptr<Engine::Material> material;
    float deltaTime = 0.f;

    BOOST_DESCRIBE_CLASS(FramerateProfiler, (Engine::Behaviour),
                         (targetApplication, targetFPS, margin, size, displayColors), (), (cacheSize))
};

}  // namespace Quorvel::Profile
