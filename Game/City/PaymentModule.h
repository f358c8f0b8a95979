/*
 * Declares a component that holds a running payment as two integers, units paid and units owed,
 * plus a handle to a routine that doubles as the paying flag. Small inline getters turn that state
 * into values other code can poll. The public references, curves and numbers are tuning data; the
 * private fields are run-time state. A freshly built module has zero totals and an empty handle,
 * so it reads as idle until costs arrive.
 */
#pragma once
// The part of a construction site that takes the price from the hero: while he stands in the site's zone
// it moves his resources one unit at a time into the site's payment container, faster and faster, flying
// a token onto the site's stacks for every unit, and reports once every cost is paid.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Vector3.h"
#include "Game/City/Cost.h"
#include "Game/City/PlayerTriggerArea.h"
#include "Game/City/ResourceStacker.h"
#include "Game/City/ResourceValue.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/ConstructionCostDisplay.h"
#include "Z_External/QuorvelFramework/Audio/AudioParameterOverride.h"
#include "Z_External/QuorvelFramework/Mobile/HapticsManager.h"

class PaymentModule : public Engine::Behaviour {
public:
    using PaymentModuleEvent = Engine::Event<>;
    using Haptic = Quorvel::Mobile::HapticsManager::EHapticFeedback;

    PaymentModuleEvent OnPaymentCompleted;

    // Authored.
    Engine::Ref<PlayerTriggerArea> triggerArea;
    Engine::Ref<ResourcesContainer> paymentContainer;
    // The leading :: is needed because this class also has a method called ResourceStacker, which
    // would otherwise hide the type of the same name inside the class.
    Engine::Ref<::ResourceStacker> resourceStacker;
    Engine::Ref<ConstructionCostDisplay> constructionCostPositioner;
    float resourcesScale = 0.6f;
    Engine::AnimationCurve yMovement;
    Engine::AnimationCurve lateralOffsetMovement;
    Engine::AnimationCurve scaleAnimation;
    float movementDuration = 0.5f;
    float paymentCooldown = 0.2f;
    float paymentSpeedDecreasingFactor = 0.98f;
    bool randomRotation = true;
    Haptic dropResourceHaptics = Haptic::ImpactLight;
    Haptic resourceArrivedAtDestination = Haptic::ImpactLight;

    // Returns null while the reference is unset, so callers test the pointer before reading the
    // container.
    ResourcesContainer* PaymentContainer() const { return paymentContainer.get(); }
    ::ResourceStacker* ResourceStacker() const { return resourceStacker.get(); }
    int CurrentCompletion() const {
        return totalResourceCostAmount == 0 ? 0 : currentPaidResourceAmount / totalResourceCostAmount;
    }
    int CurrentPaidResourceAmount() const { return currentPaidResourceAmount; }
    int TotalResourceCostAmount() const { return totalResourceCostAmount; }
    bool CharacterInside() const { return characterInside; }
    // Reads the handle itself instead of a separate bool, so there is no second flag to keep in
    // step with the routine.
    bool IsPaying() const { return static_cast<bool>(paymentCoroutine); }
    // Tokens placed so far (flying or landed) and not yet handed back.
    int InstancedResourceCount() const { return static_cast<int>(instancedResources.size()); }
    // The pitch of the paying sound once `paid` of `total` units are in: rises from 0.6 towards 1.4.
    static float PaymentPitch(int paid, int total) {
        // Casting before the division keeps the fraction: 0 of 10 gives 0.6, 5 of 10 gives 1.0 and
        // 10 of 10 gives 1.4. A total of zero returns the neutral pitch 1 instead of dividing by
        // zero.
        return total == 0 ? 1.f : 1.f + 0.8f * static_cast<float>(paid) / static_cast<float>(total) - 0.4f;
    }

    void Update() override;

    void Initialize(const std::vector<Cost>& costs);
    void SetCharacterInside(Engine::Collider& collider);
    void SetCharacterOutside(Engine::Collider& collider);
    void CharacterStartPaying();
    bool CanPay(ResourcesContainer& wallet) const;
    bool CheckIfFullyPaid() const;
    void AddResourceToPaymentContainer(Resource::ResourceType kind, int amount, bool playSfx);
    Engine::GameObject* InstantiateResource(Resource::ResourceType kind, Engine::Vector3 position);
    void SetCurrentPaymentValue(const std::vector<ResourceValue>& values);
    void ReleaseResources();
    void StartPaying(Resource::ResourceType, int) {}

private:
    ResourcesContainer* PayerWallet() const;
    ResourceValue* SlotToPay(ResourcesContainer& wallet) const;
    bool OwnerCanPay(ResourcesContainer& wallet, const Engine::Ref<Engine::Behaviour>& owner,
                     bool hadOwner) const;
    // The wallet comes in by value because a coroutine copies such parameters into its own frame.
    // A reference parameter could dangle once the routine has been suspended and the caller has
    // returned.
    Engine::Routine Pay(Engine::Ref<ResourcesContainer> wallet);
    Engine::Routine FlyToStack(Resource::ResourceType kind, Engine::Vector3 start);
    static void Haptics(Haptic kind, const Engine::Object* context);
    void Land(Engine::GameObject& token, Engine::Transform& point, Engine::Vector3 startScale);

    Engine::RoutineHandle paymentCoroutine;
    bool lastlateralOffsetPositive = false;
    bool characterInside = false;
    Engine::Ref<Engine::Behaviour> payingCharacter;
    int currentPaidResourceAmount = 0;
    // Zero until costs are known, which is why the getters that divide by it test for zero first.
    int totalResourceCostAmount = 0;
    std::vector<Engine::Ref<Engine::GameObject>> instancedResources;
    Quorvel::Audio::AudioParameterOverrides pitchOverride;

    // The first member list holds the public authored fields, while the run-time state is left out
    // on purpose of the empty lists. A new authored field has to be added here too, or code that
    // walks the description will not see it.
    BOOST_DESCRIBE_CLASS(PaymentModule, (Engine::Behaviour),
                         (triggerArea, paymentContainer, resourceStacker, constructionCostPositioner,
                          resourcesScale, yMovement, lateralOffsetMovement, scaleAnimation, movementDuration,
                          paymentCooldown, paymentSpeedDecreasingFactor, randomRotation, dropResourceHaptics,
                          resourceArrivedAtDestination),
                         (), ())
};
