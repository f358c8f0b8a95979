/*
 * Runs the added gestures once per input sample and arbitrates which may begin. SampleInput walks
 * them in the order they were added, and MayExecute reads the others' current states, so a gesture
 * that begins early in the walk can block a later one in the same frame. Gestures are not owned:
 * one must be removed from the lists before it is destroyed.
 */
#include "Engine/Input/GestureSystem.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/GestureRecognizer.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Scenes/SceneManager.h"

namespace Engine {

GestureSystem& GestureSystem::Instance() {
    static GestureSystem system;
    return system;
}

void GestureSystem::AddGesture(GestureRecognizer& gesture) {
    // This flag survives Reset, so the system registers once; the unload subscription is dropped
    // by Reset and made again here.
    if (!registered) {
        InputSystem::Instance().EnsureRegistered();
        Application::RegisterSystem(*this);
        registered = true;
    }
    if (!listensToUnloads) {
        SceneManager::sceneUnloaded.Add(this, &GestureSystem::OnSceneUnloaded);
        listensToUnloads = true;
    }
    if (gesture.attached) return;
    gesture.attached = true;
    gestures.push_back(&gesture);
}

void GestureSystem::RemoveGesture(GestureRecognizer& gesture) {
    if (!gesture.attached) return;
    gesture.attached = false;
    std::erase(gestures, &gesture);
    // Blanked, not erased: SampleInput may be in the middle of walking this vector, and erasing
    // would shift the entries under it.
    std::replace(running.begin(), running.end(), &gesture, static_cast<GestureRecognizer*>(nullptr));
    // Pairs go too, or a later gesture at the same address would inherit the permission.
    std::erase_if(simultaneous,
                  [&](const auto& pair) { return pair.first == &gesture || pair.second == &gesture; });
}

void GestureSystem::AllowSimultaneousExecution(GestureRecognizer& a, GestureRecognizer& b) {
    if (!a.attached || !b.attached) {
        Console::LogError("GestureSystem.AllowSimultaneousExecution: add both gestures before pairing them");
        return;
    }
    // Pairs have no direction, so (a, b) and (b, a) count as the same and are stored once.
    if (!Allowed(&a, &b)) simultaneous.emplace_back(&a, &b);
}

bool GestureSystem::Allowed(const GestureRecognizer* a, const GestureRecognizer* b) const {
    for (const auto& [x, y] : simultaneous)
        if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
}

bool GestureSystem::MayExecute(const GestureRecognizer& gesture) const {
    for (const GestureRecognizer* other : gestures) {
        if (other == &gesture) continue;
        const bool executing =
            other->state() == GestureState::Began || other->state() == GestureState::Executing;
        if (executing && !Allowed(&gesture, other)) return false;
    }
    return true;
}

void GestureSystem::ResetGestures() {
    // ResetState raises no callback, so no handler can change the list during this loop.
    for (GestureRecognizer* gesture : gestures) gesture->ResetState();
}

void GestureSystem::OnSceneUnloaded(const Scene&) {
    ResetGestures();
}

void GestureSystem::SetPixelsPerUnit(float value) {
    // Zero is refused because PixelsToUnits divides by this value.
    if (value <= 0.f) {
        Console::LogError("GestureSystem.SetPixelsPerUnit: " + std::to_string(value) + " is not positive");
        return;
    }
    unitPixels = value;
}

void GestureSystem::SampleInput() {
    const auto touches = Input::touches();
    const float now = Time::unscaledTime();
    // Walk a copy (its storage reused frame to frame): a handler may add or remove gestures while they run,
    // and a removed one is blanked out of it.
    running.assign(gestures.begin(), gestures.end());
    for (GestureRecognizer* gesture : running) {
        if (!gesture) continue;
        // Settling before Process keeps Ended or Failed readable until the next sample, and lets
        // the gesture start again from Possible.
        gesture->SettleFinishedState();
        gesture->Process(touches, now);
    }
}

void GestureSystem::Reset() {
    for (GestureRecognizer* gesture : gestures) {
        // Once detached, a gesture can be added again, and its destructor no longer calls
        // RemoveGesture.
        gesture->attached = false;
        gesture->ResetState();
    }
    gestures.clear();
    running.clear();
    simultaneous.clear();
    unitPixels = kDefaultPixelsPerUnit;
    // The scene manager drops its listeners on reset too; either order leaves exactly none.
    SceneManager::sceneUnloaded.Remove(this, &GestureSystem::OnSceneUnloaded);
    listensToUnloads = false;
}

}  // namespace Engine
