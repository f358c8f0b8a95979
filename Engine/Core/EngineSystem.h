#pragma once
// An engine subsystem (physics, animation, cameras, input, ...) taking part in the frame at fixed points.
// Systems register once with the Application; Reset returns them to a fresh state between tests.
namespace Engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first at each point of the frame.
    virtual int SystemOrder() const { return 0; }

    virtual void SampleInput() {}
    virtual void ProcessSceneLoads() {}
    // Inside each fixed step, after FixedUpdate: the physics step and its trigger and collision callbacks.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // After Update and the frame's routines, before LateUpdate: animators and directors.
    virtual void Animate() {}
    // After LateUpdate: the camera brain.
    virtual void CameraPhase() {}
    // Before OnGUI.
    virtual void Render() {}
    // After end-of-frame routines and the destruction flush.
    virtual void EndFrame() {}
    // Back to a fresh state; called by Application::Reset after every object is gone.
    virtual void Reset() {}
};

}  // namespace Engine
