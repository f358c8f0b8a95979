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

    // The same holds for the contact hooks: a default that ran is never called again.
    virtual void OnTriggerEnter(Collider&);
    virtual void OnTriggerStay(Collider&);
    virtual void OnTriggerExit(Collider&);
    virtual void OnCollisionEnter(const Collision&);
    virtual void OnCollisionStay(const Collision&);
    virtual void OnCollisionExit(const Collision&);
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    bool hasStarted() const { return started; }

    int& hostedRoutinesRef();

private:
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend class ContactTracker;
    // Bit of a contact hook in `unusedContactHooks`; `kind` is 0 enter, 1 stay, 2 exit.
    static constexpr uint8_t ContactHookBit(bool trigger, int kind) {
        return static_cast<uint8_t>(1u << ((trigger ? 3 : 0) + kind));
    }
    bool enabledState = true;
    bool started = false;
    bool startQueued = false;
    uint8_t unusedHooks = 0;
    uint8_t unusedContactHooks = 0;
    int executionOrder = 0;
    int hostedRoutines = 0;

    BOOST_DESCRIBE_CLASS(Behaviour, (Component), (), (), ())
};

}  // namespace Engine
