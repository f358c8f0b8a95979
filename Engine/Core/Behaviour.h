#pragma once
// Base of every scripted component: an enabled switch, per-frame hooks and routines.
#include <cstdint>

#include "Engine/Core/BehaviourHooks.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

namespace Engine {

class Collider;
class Collision;
class ControllerColliderHit;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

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
    // The engine calls a per-frame or contact hook only on behaviours whose type overrides it (see
    // BehaviourHooks.h); the defaults do nothing, so an override may call its base's freely.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}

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
    friend class ContactTracker;
    friend class GameObject;
    // Bit of a contact hook in `unusedContactHooks`; `kind` is 0 enter, 1 stay, 2 exit.
    static constexpr uint8_t ContactHookBit(bool trigger, int kind) {
        return static_cast<uint8_t>(1u << ((trigger ? 3 : 0) + kind));
    }
    // Records which hooks the behaviour's type overrides (HookBits); set when it is added to an object.
    void SetHooks(uint16_t hooks) {
        frameHooks = static_cast<uint8_t>(hooks & HookBits::FramePhases);
        unusedContactHooks = static_cast<uint8_t>(~(hooks >> HookBits::kContactShift) & 0x3F);
    }

    static constexpr uint32_t kNoEntry = UINT32_MAX;
    // Where the behaviour sits in each frame phase's list (kNoEntry: nowhere).
    uint32_t phaseEntry[4] = {kNoEntry, kNoEntry, kNoEntry, kNoEntry};
    bool enabledState = true;
    bool started = false;
    bool startQueued = false;
    bool runnable = false;      // enabled, started, not marked, on a live unmarked object
    bool listsQueued = false;   // waits for the frame lists to take in a change
    bool entriesMoved = false;  // its place in scene order changed: its list entries go and come back
    uint8_t frameHooks = HookBits::FramePhases;
    uint8_t unusedContactHooks = 0;
    int executionOrder = 0;
    int hostedRoutines = 0;

    BOOST_DESCRIBE_CLASS(Behaviour, (Component), (), (), ())
};

}  // namespace Engine
