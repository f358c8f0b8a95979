#pragma once
// The shared home of the gesture recognisers: feeds them the frame's touches right after input is sampled
// and decides which may execute together (by default an executing gesture keeps the others from starting).
// When a scene is unloaded every gesture starts over: the fingers' story belonged to the scene that went.
#include <utility>
#include <vector>

#include "Engine/Core/EngineSystem.h"

namespace Engine {

class GestureRecognizer;
class Scene;

class GestureSystem : public EngineSystem {
public:
    // About one centimetre on a phone-sized screen.
    static constexpr float kDefaultPixelsPerUnit = 63.f;

    static GestureSystem& Instance();

    void AddGesture(GestureRecognizer& gesture);
    void RemoveGesture(GestureRecognizer& gesture);
    void AllowSimultaneousExecution(GestureRecognizer& a, GestureRecognizer& b);
    // Every gesture back to Possible; done on every scene unload.
    void ResetGestures();

    float pixelsPerUnit() const { return unitPixels; }
    void SetPixelsPerUnit(float value);

    bool MayExecute(const GestureRecognizer& gesture) const;

    int SystemOrder() const override { return -90; }  // right after the input system
    void SampleInput() override;
    void Reset() override;

private:
    GestureSystem() = default;
    bool Allowed(const GestureRecognizer* a, const GestureRecognizer* b) const;
    void OnSceneUnloaded(const Scene& scene);

    std::vector<GestureRecognizer*> gestures;  // in the order they were added
    std::vector<GestureRecognizer*> running;   // the walk of the current frame
    std::vector<std::pair<const GestureRecognizer*, const GestureRecognizer*>> simultaneous;
    float unitPixels = kDefaultPixelsPerUnit;
    bool registered = false;
    bool listensToUnloads = false;  // subscribed once, with the first gesture since the last reset
};

}  // namespace Engine
