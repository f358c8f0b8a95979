/*
 * Applies a target frame rate to the engine, reads back what was kept and turns a difference into
 * a warning text. The shared base looks up the entry for the running platform on waking and calls
 * the static SetTargetFramerate of its settings class. Both versions go through
 * ApplyTargetFramerate and differ only in where they send the text.
 */
#include "Z_External/QuorvelFramework/GameQualitySettings.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/SystemInfo.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/QualitySettings.h"
#include "Z_External/QuorvelFramework/Log.h"

ENGINE_REGISTER_TYPE(Quorvel::GameQualitySettings, Engine::Behaviour, "Quorvel.GameQualitySettings")
ENGINE_REGISTER_TYPE(::GameQualitySettings, Engine::Behaviour, "GameQualitySettings")

namespace Quorvel {

namespace detail {

namespace {
// The platform's own default pace, which a target of -1 stands for.
constexpr int kPlatformDefaultRate = 60;
// Puts requested and applied rates on one scale before they are compared: a request of -1 that
// reads back as 60 is no refusal.
int Effective(int rate) {
    return rate <= -1 ? kPlatformDefaultRate : rate;
}
}  // namespace

std::string ApplyTargetFramerate(int framerate) {
    // Folds all negative rates into the one default marker, so -30 is set and reported as -1.
    if (framerate < 0) framerate = -1;
    Engine::Application::SetTargetFrameRate(framerate);
    Engine::QualitySettings::SetVSyncCount(1);
    const int applied = Engine::Application::targetFrameRate();
    if (Effective(applied) == Effective(framerate)) return {};
    return "Framerate " + std::to_string(framerate) + " for the device " + Engine::SystemInfo::deviceName() +
           "-" + Engine::SystemInfo::DeviceTypeName(Engine::SystemInfo::deviceType()) +
           " not supported set the framerate to " + std::to_string(applied);
}

// With duplicate platforms the first entry wins. The fallback carries platform -1, so IsValid() is
// false and InitializeApplication leaves the engine's rate untouched.
PlatformSettings FindSettings(const std::vector<PlatformSettings>& settings, int32_t platform) {
    for (const PlatformSettings& entry : settings)
        if (entry.platform == platform) return entry;
    return PlatformSettings{-1, 120};
}

std::vector<PlatformSettings> DefaultPlatformSettings() {
    return {PlatformSettings{static_cast<int32_t>(Engine::RuntimePlatform::IPhonePlayer), 120},
            PlatformSettings{static_cast<int32_t>(Engine::RuntimePlatform::Android), 120}};
}

}  // namespace detail

void GameQualitySettings::SetTargetFramerate(int framerate) {
    const std::string refused = detail::ApplyTargetFramerate(framerate);
    if (!refused.empty()) Log::LogMsg(Log::MsgType::Warning, "GameQualitySettings", refused);
}

}  // namespace Quorvel

void GameQualitySettings::SetTargetFramerate(int framerate) {
    const std::string refused = Quorvel::detail::ApplyTargetFramerate(framerate);
    if (!refused.empty()) Engine::Console::LogWarning(refused);
}
