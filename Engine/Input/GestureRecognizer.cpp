/*
 * Shared machinery of the recognisers: state changes with their callback, finger counting and
 * centring, and the finger range check. SetState and RaiseUpdate notify StateUpdated, while
 * ResetState and SettleFinishedState write the state silently. Questions about other gestures or
 * the pixel scale go to the GestureSystem singleton.
 */
#include "Engine/Input/GestureRecognizer.h"

#include <exception>
#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Input/GestureSystem.h"

namespace Engine {

GestureRecognizer::~GestureRecognizer() {
    // The system holds raw pointers, so an attached gesture has to leave its lists before its
    // memory goes.
    if (attached) GestureSystem::Instance().RemoveGesture(*this);
}

void GestureRecognizer::ResetState() {
    currentState = GestureState::Possible;
    focus = Vector2::zero();
    OnReset();
}

void GestureRecognizer::SetState(GestureState value) {
    if (value == currentState) return;
    currentState = value;
    RaiseUpdate();
}

void GestureRecognizer::RaiseUpdate() {
    // Handlers run inside input sampling: one that throws must not take the frame down.
    try {
        StateUpdated.Raise(*this);
    } catch (const std::exception& e) {
        Console::LogError(std::string("A gesture state handler failed: ") + e.what());
    } catch (...) {
        Console::LogError("A gesture state handler failed with an unknown exception");
    }
}

bool GestureRecognizer::MayBegin() const {
    return GestureSystem::Instance().MayExecute(*this);
}

bool GestureRecognizer::running() const {
    return currentState == GestureState::Began || currentState == GestureState::Executing;
}

// The set is forgotten before Ended is raised, so a handler already sees the cleared values, such
// as a pan delta of 0. With a range of 1 to 2 and no finger down, a running gesture ends; an idle
// one is cleared without a callback.
bool GestureRecognizer::EndOutsideTouchRange(int down) {
    if (down >= minimumNumberOfTouches && down <= maximumNumberOfTouches) return false;
    const bool wasRunning = running();
    OnReset();
    if (wasRunning) SetState(GestureState::Ended);
    return true;
}

void GestureRecognizer::Execute() {
    if (currentState == GestureState::Executing)
        RaiseUpdate();
    else
        SetState(GestureState::Executing);
}

void GestureRecognizer::SettleFinishedState() {
    if (currentState == GestureState::Ended || currentState == GestureState::Failed)
        currentState = GestureState::Possible;
}

float GestureRecognizer::PixelsToUnits(float pixels) {
    return pixels / GestureSystem::Instance().pixelsPerUnit();
}

int GestureRecognizer::CountDown(std::span<const Touch> touches) {
    int count = 0;
    for (const Touch& t : touches) count += t.isDown() ? 1 : 0;
    return count;
}

Vector2 GestureRecognizer::CentreOfDown(std::span<const Touch> touches) {
    Vector2 sum;
    int count = 0;
    for (const Touch& t : touches)
        if (t.isDown()) {
            sum += t.position;
            ++count;
        }
    // With no finger down the sum is returned as it is, which avoids dividing by zero.
    return count > 0 ? sum / static_cast<float>(count) : sum;
}

bool GestureRecognizer::SetChanged(std::span<const Touch> touches) {
    for (const Touch& t : touches)
        if (t.phase != TouchPhase::Moved && t.phase != TouchPhase::Stationary) return true;
    return false;
}

}  // namespace Engine
