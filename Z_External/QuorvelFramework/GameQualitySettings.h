#pragma once
// Sets the application's target frame rate for the platform it runs on when the scene starts. The framework
// class reports a refused rate through the tagged log; its global twin writes it to the console.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Application.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel {

struct PlatformSettings {
    int32_t platform = -1;  // a runtime-platform code; -1: no entry
    int framerateTarget = 120;

    PlatformSettings() = default;
    explicit PlatformSettings(int32_t platformCode) : platform(platformCode) {}
    PlatformSettings(int32_t platformCode, int rate) : platform(platformCode), framerateTarget(rate) {}
    bool IsValid() const { return platform != -1; }

    BOOST_DESCRIBE_STRUCT(PlatformSettings, (), (platform, framerateTarget))
};

namespace detail {

// Applies the rate with one vertical sync; returns the warning for a refused rate, else the empty text.
std::string ApplyTargetFramerate(int framerate);
PlatformSettings FindSettings(const std::vector<PlatformSettings>& settings, int32_t platform);
std::vector<PlatformSettings> DefaultPlatformSettings();

// What both settings classes share; Self reports a refused rate in its own way.
template <class Self>
class FramerateSettings : public SingleBehaviour<Self> {
public:
    using PlatformSettings = Quorvel::PlatformSettings;
    std::vector<PlatformSettings> platformSettings = DefaultPlatformSettings();

    PlatformSettings FindSettings(int32_t platform) const {
        return detail::FindSettings(platformSettings, platform);
    }
    void InitializeApplication() {
        const PlatformSettings entry = FindSettings(static_cast<int32_t>(Engine::Application::platform()));
        if (entry.IsValid()) Self::SetTargetFramerate(entry.framerateTarget);
    }

protected:
    void SingleAwake() override {
        SingleBehaviour<Self>::SingleAwake();
        InitializeApplication();
    }

    BOOST_DESCRIBE_CLASS(FramerateSettings, (SingleBehaviour<Self>), (platformSettings), (), ())
};

}  // namespace detail

class GameQualitySettings : public detail::FramerateSettings<GameQualitySettings> {
public:
    // Logs a refused rate under the tag "GameQualitySettings".
    static void SetTargetFramerate(int framerate);

    BOOST_DESCRIBE_CLASS(GameQualitySettings, (detail::FramerateSettings<GameQualitySettings>), (), (), ())
};

}  // namespace Quorvel

class GameQualitySettings : public Quorvel::detail::FramerateSettings<GameQualitySettings> {
public:
    // Writes a refused rate to the console as a warning.
    static void SetTargetFramerate(int framerate);

    BOOST_DESCRIBE_CLASS(GameQualitySettings, (Quorvel::detail::FramerateSettings<GameQualitySettings>), (),
                         (), ())
};
