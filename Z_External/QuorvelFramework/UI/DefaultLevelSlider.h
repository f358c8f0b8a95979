#pragma once
// A level's progress on a non-interactive slider from 0 to 1, with the current and next level numbers beside
// it; the slider moves at once or smoothly at updateSpeed units per second of scaled time.
#include <cstdint>
#include <optional>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/UI/Slider.h"
#include "Z_External/QuorvelFramework/UI/TextModifier.h"

namespace Quorvel::UI {

class DefaultLevelSlider : public Engine::Behaviour {
public:
    enum class EUpdateType : int32_t { eImmediate = 0, eLerp = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(EUpdateType, eImmediate, eLerp)

    // Authored.
    EUpdateType updateType = EUpdateType::eImmediate;
    Engine::Ref<Engine::Slider> slider;
    int32_t levelDifference = 1;  // added to the current level number to give the next one
    float updateSpeed = 1.f;      // slider units per second
    Engine::Ref<Engine::GameObject> currentLevelNumber;
    Engine::Ref<Engine::GameObject> nextLevelNumber;

    int32_t CurrentLevel() const { return currentLevel; }
    void SetLevelNumber(int32_t levelNumber);
    // newValue from 0 to 1.
    void UpdateSlider(float newValue);

    void Awake() override;

private:
    Engine::Routine MoveSlider(float target);

    std::optional<TextModifier> currentLevelModifier;
    std::optional<TextModifier> nextLevelModifier;
    int32_t currentLevel = 1;

    BOOST_DESCRIBE_CLASS(DefaultLevelSlider, (Engine::Behaviour),
                         (updateType, slider, levelDifference, updateSpeed, currentLevelNumber,
                          nextLevelNumber),
                         (), ())
};

}  // namespace Quorvel::UI
