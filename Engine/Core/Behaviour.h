#pragma once
// Base of every scripted component: an enabled switch, per-frame hooks and routines.
#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

namespace Engine {

class Collider;
class Collision;
class ControllerColliderHit;

class Behaviour : public Component {
public:
    bool enabled() const { return enabledState; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool isEnabledFlag() const override { return enabledState; }

    // Routines hosted by this behaviour. StartRoutine runs the first step inside the call.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lower values run first within each phase; the value is read when the behaviour wakes.
    virtual int ExecutionOrder() const { return 0; }

    // Start runs once, in the Start phase of the frame after the behaviour was first enabled.
    virtual void Start() {}
    // Never call these defaults from an override: they tell the engine the hook is unused.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnGUI();

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    bool hasStarted() const { return started; }

    int& hostedRoutinesRef();

private:
    friend class Lifecycle;
    friend class RoutineScheduler;
    bool enabledState = true;
    bool started = false;
    bool startQueued = false;
    uint8_t unusedHooks = 0;
    int executionOrder = 0;
    int hostedRoutines = 0;

    BOOST_DESCRIBE_CLASS(Behaviour, (Component), (), (), ())
};

}  // namespace Engine
