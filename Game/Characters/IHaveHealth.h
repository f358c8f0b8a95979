#pragma once
// Anything a health gauge can read: characters and the battle manager.
class IHaveHealth {
public:
    virtual ~IHaveHealth() = default;
    virtual float GetMaxHealth() const = 0;
    virtual float GetCurrentHealth() const = 0;
    // Current over maximum; 0 while the maximum is not positive.
    virtual float NormalizedHealth() const {
        const float max = GetMaxHealth();
        return max > 0.f ? GetCurrentHealth() / max : 0.f;
    }
};
