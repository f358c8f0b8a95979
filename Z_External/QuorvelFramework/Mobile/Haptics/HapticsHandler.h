#pragma once
// The platform side of haptics. The base only logs what it was asked, so a build without a haptic device
// still shows which kinds the game requested.
namespace Engine {
class GameObject;
}

namespace Quorvel::Mobile::Haptics {

class HapticsHandler {
public:
    // The manager's object is only looked at while constructing; it is not kept.
    explicit HapticsHandler(Engine::GameObject& owner);
    virtual ~HapticsHandler() = default;
    HapticsHandler(const HapticsHandler&) = delete;
    HapticsHandler& operator=(const HapticsHandler&) = delete;

    virtual void TriggerSelectionChange();
    virtual void TriggerImpactLight();
    virtual void TriggerImpactMedium();
    virtual void TriggerImpactHeavy();
    virtual void TriggerNotifySuccess();
    virtual void TriggerNotifyFailure();
    virtual bool IsHapticsAvailable() const { return false; }
    virtual void SetHapticsEnabled(bool) {}
};

}  // namespace Quorvel::Mobile::Haptics
