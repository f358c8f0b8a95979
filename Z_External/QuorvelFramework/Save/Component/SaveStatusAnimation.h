#pragma once
// An on-screen save icon: hidden until an asynchronous save starts, then shown and turning, blue while the
// save runs, green when it succeeded or red when it did not, fading that colour out before hiding again.
// Runs on the scaled clock, so a game paused by a time scale of 0 freezes it.
#include <cstdint>
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Graphic.h"
#include "Z_External/QuorvelFramework/Save/SaveSystem.h"

namespace Quorvel::Save::Component {

class SaveStatusAnimation : public Engine::Behaviour {
public:
    // Flags: which saves are shown.
    enum class SaveType : std::int32_t { None = 0, Persistent = 1, SimpleData = 2, All = 2147483647 };
    BOOST_DESCRIBE_NESTED_ENUM(SaveType, None, Persistent, SimpleData, All)

    static constexpr Engine::Color kRunningColor{0.f, 0.f, 1.f, 1.f};
    static constexpr Engine::Color kSuccessColor{0.f, 1.f, 0.f, 1.f};
    static constexpr Engine::Color kFailureColor{1.f, 0.f, 0.f, 1.f};

    bool applyColors = true;
    float rotationSpeed = 180.f;         // degrees per second about the object's own z axis
    float displayStatusDuration = 1.5f;  // seconds over which the final colour fades out
    SaveType notifySaveType = SaveType::All;
    Engine::Ref<Engine::Graphic> display;  // taken from this object at start when not set

    void SaveSystem_OnPersistentSaveAsync(SaveSystem::SaveOperationPtr saveOperation);
    void SaveSystem_OnDataSaveAsync(SaveSystem::SaveOperationPtr saveOperation);
    void SaveOperation_OnCompleted(SaveSystem::SaveOperation& saveOperation);
    void SetColor(Engine::Color color, float alpha);
    void Rotate(float deltaTime);

    void Start() override;
    void OnDestroy() override;

private:
    bool Shows(SaveType type) const {
        return (static_cast<std::int32_t>(notifySaveType) & static_cast<std::int32_t>(type)) != 0;
    }
    void ShowOperation(const SaveSystem::SaveOperationPtr& saveOperation);
    Engine::Routine DisplayStatus(SaveSystem::SaveOperationPtr saveOperation);

    BOOST_DESCRIBE_CLASS(SaveStatusAnimation, (Engine::Behaviour),
                         (applyColors, rotationSpeed, displayStatusDuration, notifySaveType, display), (), ())
};

}  // namespace Quorvel::Save::Component
