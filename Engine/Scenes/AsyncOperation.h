#pragma once
// Handle on a scene load or unload that runs over frames: progress from 0 to 1, an activation hold for
// loads (progress stops at 0.9 until activation is allowed) and a completion event.
#include <memory>

#include "Engine/Core/Event.h"

namespace Engine {

class AsyncOperation {
public:
    bool isDone() const { return done; }
    float progress() const { return progressValue; }
    // While false, a finished load waits at 0.9 without activating its scene.
    bool allowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool value) { allowActivation = value; }

    // Raised once, when the operation completes (after the scene notifications).
    Event<AsyncOperation&> completed;

    // Engine-internal.
    void SetProgress(float value) { progressValue = value; }
    void Complete() {
        progressValue = 1.f;
        done = true;
        completed.Raise(*this);
    }

private:
    float progressValue = 0.f;
    bool allowActivation = true;
    bool done = false;
};

using AsyncOperationHandle = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
