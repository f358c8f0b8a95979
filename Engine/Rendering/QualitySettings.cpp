#include "Engine/Rendering/QualitySettings.h"

#include "Engine/Core/Console.h"
#include "Engine/Rendering/RenderingSystem.h"

namespace Engine {

namespace {
struct QualityState {
    int level = 3;
    int vSyncCount = 0;
    int antiAliasing = 0;
    float shadowDistance = 40.0f;
};
QualityState& State() {
    static QualityState state;
    return state;
}
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> levels{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return levels;
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    if (index < 0 || index >= static_cast<int>(names().size())) {
        Console::LogError("QualitySettings.SetQualityLevel: no level " + std::to_string(index) + " (0 to " +
                          std::to_string(names().size() - 1) + ")");
        return;
    }
    RenderingSystem::Ensure();
    State().level = index;
}

int QualitySettings::vSyncCount() {
    return State().vSyncCount;
}
void QualitySettings::SetVSyncCount(int value) {
    RenderingSystem::Ensure();
    State().vSyncCount = value;
}
int QualitySettings::antiAliasing() {
    return State().antiAliasing;
}
void QualitySettings::SetAntiAliasing(int value) {
    RenderingSystem::Ensure();
    State().antiAliasing = value;
}
float QualitySettings::shadowDistance() {
    return State().shadowDistance;
}
void QualitySettings::SetShadowDistance(float value) {
    RenderingSystem::Ensure();
    State().shadowDistance = value;
}

void QualitySettings::Reset() {
    State() = QualityState{};
}

}  // namespace Engine
