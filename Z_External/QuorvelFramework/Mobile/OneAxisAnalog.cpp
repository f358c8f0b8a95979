/*
 * Each Update turns the finger's pixel position into a 0 to 1 place on the screen, settles the
 * centre, and stores where the finger lies within the range around it. GetAnalogValue later maps
 * that stored place to the authored limits, or applies the default rule when no finger is down.
 * Readers therefore see the state of the last Update.
 */
#include "Z_External/QuorvelFramework/Mobile/OneAxisAnalog.h"

#include <algorithm>

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Screen.h"
#include "Z_External/QuorvelFramework/Mobile/MobileInput.h"

ENGINE_REGISTER_TYPE(Quorvel::Mobile::OneAxisAnalog, Engine::Behaviour, "Quorvel.Mobile.OneAxisAnalog")

namespace Quorvel::Mobile {

namespace {
constexpr int kFinger = 0;
}

Engine::Vector2 OneAxisAnalog::GetTouchScreenPosition(int fingerIndex) const {
    const Engine::Vector2 pixel = MobileInput::GetTouchPosition(fingerIndex);
    return {pixel.x / static_cast<float>(Engine::Screen::width()),
            pixel.y / static_cast<float>(Engine::Screen::height())};
}

void OneAxisAnalog::Update() {
    isInterracting = MobileInput::IsFingerPressing(kFinger);
    currentStickPosition = 0.f;
    if (!isInterracting) return;
    const Engine::Vector2 touch = GetTouchScreenPosition(kFinger);
    const float along = analogType == EAxisOrientation::eHorizontal ? touch.x : touch.y;
    // The centre has to be settled first, because both ends of the range are measured from it.
    UpdateCachedCenter(along, kFinger);
    const float lo = cachedCenter - analogSize;
    const float hi = cachedCenter + analogSize;
    // With centre 0.5 and analogSize 0.3 the range is 0.2 to 0.8, so a finger at 0.65 gives 0.75.
    // The equality test avoids dividing by zero when analogSize is 0.
    currentStickPosition = hi == lo ? 0.f : std::clamp((along - lo) / (hi - lo), 0.f, 1.f);
}

void OneAxisAnalog::UpdateCachedCenter(float fingerPos, int fingerIndex) {
    switch (analogPlacement) {
        case AnalogPlacement::Type::Fixed:
            cachedCenter = fixedCenterPosition;
            break;
        case AnalogPlacement::Type::Adaptative:
            if (MobileInput::IsFingerFramePressed(fingerIndex)) cachedCenter = fingerPos;
            break;
        // With centre 0.5 and analogSize 0.3, a finger at 0.9 moves the centre to 0.6, which puts
        // the finger exactly at the upper end.
        case AnalogPlacement::Type::Dynamic:
            // The finger drags the range along and stays at its end.
            if (MobileInput::IsFingerFramePressed(fingerIndex))
                cachedCenter = fingerPos;
            else if (fingerPos < cachedCenter - analogSize)
                cachedCenter = fingerPos + analogSize;
            else if (fingerPos > cachedCenter + analogSize)
                cachedCenter = fingerPos - analogSize;
            break;
    }
}

float OneAxisAnalog::GetAnalogValue() const {
    // The centre a released slider reports is what it reads with the finger at its centre: 0.
    if (!isInterracting) return defaultValue.GetDefaultValue(minAnalogValue, maxAnalogValue, 0.f);
    const float s = currentStickPosition;
    // Each half is scaled by its own limit, so the limits need not mirror each other: with -1 and
    // 2, a place of 0.25 gives -0.5 and 0.75 gives 1.
    if (s < 0.5f) return std::clamp((0.5f - s) * 2.f, 0.f, 1.f) * minAnalogValue;
    return std::clamp((s - 0.5f) * 2.f, 0.f, 1.f) * maxAnalogValue;
}

}  // namespace Quorvel::Mobile
