#pragma once
// Quality levels and the few device settings the game switches; the target frame rate is the Application's.
#include <string>
#include <vector>

namespace Engine {

class QualitySettings {
public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Out-of-range levels are refused with an error.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static int vSyncCount();
    static void SetVSyncCount(int value);
    static int antiAliasing();
    static void SetAntiAliasing(int value);
    static float shadowDistance();
    static void SetShadowDistance(float value);
    // Asynchronous asset upload: milliseconds per frame, ring buffer size in megabytes, and whether that
    // buffer persists between loads. Stored for the loaders that tune them; nothing uploads headless.
    static int asyncUploadTimeSlice();
    static void SetAsyncUploadTimeSlice(int value);
    static int asyncUploadBufferSize();
    static void SetAsyncUploadBufferSize(int value);
    static bool asyncUploadPersistentBuffer();
    static void SetAsyncUploadPersistentBuffer(bool value);
    static void Reset();
};

}  // namespace Engine
