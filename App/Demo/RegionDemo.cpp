/*
 * Prints the ambient light, fog and sun on request, and the hero's region changes as RegionTracker
 * announces them. PrintRegionEvents subscribes once; from then on an exit prints the region left
 * and the lighting at that moment, while an enter prints just the region.
 */
#include "App/Demo/RegionDemo.h"

#include <cstdio>

#include "App/Demo/DemoText.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Light.h"
#include "Engine/Rendering/RenderSettings.h"
#include "Game/World/RegionTracker.h"

namespace Demo {

void PrintAmbient(const char* label) {
    using Engine::RenderSettings;
    std::printf("  %s: sky %s, equator %s, ground %s; fog %s", label,
                ColorText(RenderSettings::ambientSkyColor()).c_str(),
                ColorText(RenderSettings::ambientEquatorColor()).c_str(),
                ColorText(RenderSettings::ambientGroundColor()).c_str(),
                RenderSettings::fog() ? "on" : "off");
    // The fog's colour and distances are printed only while it is on; the line is finished by the
    // newline at the end.
    if (RenderSettings::fog())
        std::printf(" %s from %s to %s", ColorText(RenderSettings::fogColor()).c_str(),
                    Engine::Text::Format(RenderSettings::fogStartDistance(), "F1").c_str(),
                    Engine::Text::Format(RenderSettings::fogEndDistance(), "F1").c_str());
    // A scene may have no sun, in which case that part of the line is left out.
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
        // The temporary strings behind c_str() live until the whole printf call ends, so the
        // pointers stay valid while it prints.
        std::printf("  region %s: %s%s at frame %d (%s s)\n", what, region.RegionName().c_str(),
                    region.RegionMusic() ? (" with music " + region.RegionMusic()->name()).c_str() : "",
                    Engine::Time::frameCount(), Engine::Text::Format(Engine::Time::time(), "F2").c_str());
    };
    // The lambda is captured by copy because the listeners outlive this function. Their tokens are
    // not kept, so calling this twice on one tracker prints each change twice.
    tracker.OnRegionExit.Add([print](const RegionData& region) {
        print("exit", region);
        PrintAmbient("ambient reached there");
    });
    tracker.OnRegionEnter.Add([print](const RegionData& region) { print("enter", region); });
}

}  // namespace Demo
