/*
 * Keeps one program-wide set of quality values in memory and serves it through static getters and
 * setters. Nothing here acts on a value: a setter replaces the stored one, and code that cares
 * must read it back. The level, vSync, antialiasing and shadow setters first call
 * RenderingSystem::Ensure, which registers the system whose Reset in turn calls the Reset here.
 * The level is the one value checked before it is stored.
 */
#include "Engine/Rendering/QualitySettings.h"

#include "Engine/Core/Console.h"
#include "Engine/Rendering/RenderingSystem.h"

namespace Engine {

namespace {
struct QualityState {
    // An index into names(), so the starting level 3 is "High".
    int level = 3;
    int vSyncCount = 0;
    int antiAliasing = 0;
    float shadowDistance = 40.0f;
    int asyncUploadTimeSlice = 2;
    int asyncUploadBufferSize = 16;
    bool asyncUploadPersistentBuffer = true;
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

// With six names the highest index is 5, so 6 is refused and the old level stays. A level carries
// no preset: changing it leaves the other settings as they are.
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

int QualitySettings::asyncUploadTimeSlice() {
    return State().asyncUploadTimeSlice;
}
void QualitySettings::SetAsyncUploadTimeSlice(int value) {
    State().asyncUploadTimeSlice = value;
}
int QualitySettings::asyncUploadBufferSize() {
    return State().asyncUploadBufferSize;
}
void QualitySettings::SetAsyncUploadBufferSize(int value) {
    State().asyncUploadBufferSize = value;
}
bool QualitySettings::asyncUploadPersistentBuffer() {
    return State().asyncUploadPersistentBuffer;
}
void QualitySettings::SetAsyncUploadPersistentBuffer(bool value) {
    State().asyncUploadPersistentBuffer = value;
}

void QualitySettings::Reset() {
    // Each default comes from its member initialiser, so a new field is reset without any change
    // here.
    State() = QualityState{};
}

}  // namespace Engine
