#include "App/Demo/RegionDemo.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "App/Demo/DemoText.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Game/World/RegionTracker.h"

namespace Demo {

// The region walker's scripted walk: straight lines between these points, one leg per equal share of the run.
const Engine::Vector3 kWalk[] = {{5.f, 0.f, 30.f}, {40.f, 0.f, 40.f}, {70.f, 0.f, 60.f}, {100.f, 0.f, 60.f}};

Engine::Vector3 WalkPosition(float progress) {
    constexpr int legs = static_cast<int>(std::size(kWalk)) - 1;
    const float along = std::clamp(progress, 0.f, 1.f) * static_cast<float>(legs);
    const int leg = std::min(static_cast<int>(along), legs - 1);
    return Engine::Vector3::Lerp(kWalk[leg], kWalk[leg + 1], along - static_cast<float>(leg));
}

void PrintAmbient(const char* label) {
    using Engine::RenderSettings;
    std::printf("  %s: sky %s, equator %s, ground %s; fog %s", label,
                ColorText(RenderSettings::ambientSkyColor()).c_str(),
                ColorText(RenderSettings::ambientEquatorColor()).c_str(),
                ColorText(RenderSettings::ambientGroundColor()).c_str(),
                RenderSettings::fog() ? "on" : "off");
    if (RenderSettings::fog())
        std::printf(" %s from %s to %s", ColorText(RenderSettings::fogColor()).c_str(),
                    Engine::Text::Format(RenderSettings::fogStartDistance(), "F1").c_str(),
                    Engine::Text::Format(RenderSettings::fogEndDistance(), "F1").c_str());
    if (const Engine::Light* sun = RenderSettings::sun()) {
        const Engine::Vector3 angles = sun->transform().eulerAngles();
        std::printf(
            "; sun %s x %s at (%s, %s, %s)", ColorText(sun->color).c_str(),
            Engine::Text::Format(sun->intensity, "F2").c_str(), Engine::Text::Format(angles.x, "F0").c_str(),
            Engine::Text::Format(angles.y, "F0").c_str(), Engine::Text::Format(angles.z, "F0").c_str());
    }
    std::printf("\n");
}

void PrintRegionEvents(RegionTracker& tracker) {
    auto print = [](const char* what, const RegionData& region) {
        std::printf("  region %s: %s%s at frame %d (%s s)\n", what, region.RegionName().c_str(),
                    region.RegionMusic() ? (" with music " + region.RegionMusic()->name()).c_str() : "",
                    Engine::Time::frameCount(), Engine::Text::Format(Engine::Time::time(), "F2").c_str());
    };
    tracker.OnRegionExit.Add([print](const RegionData& region) {
        print("exit", region);
        PrintAmbient("ambient reached there");
    });
    tracker.OnRegionEnter.Add([print](const RegionData& region) { print("enter", region); });
}

}  // namespace Demo
