/*
 * Moves resources unit by unit from the hero's wallet into a site's payment container. Initialize
 * sets up the slots and listens to the trigger area, Update starts Pay once the hero stands still
 * inside, and Pay books each unit and raises OnPaymentCompleted when the slots are full.
 * FlyToStack only shows a unit travelling; the amounts have changed by then or change without it.
 * SetCurrentPaymentValue restores a saved payment and needs the slots from Initialize. Tokens from
 * both paths gather in `instancedResources` until ReleaseResources hands them back.
 */
#include "Game/City/PaymentModule.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/City/ResourcesPoolObjects.h"
#include "Z_External/QuorvelFramework/Audio/AudioManager.h"

ENGINE_REGISTER_TYPE(PaymentModule, Engine::Behaviour, "PaymentModule")

void PaymentModule::Initialize(const std::vector<Cost>& costs) {
    ResourcesContainer* container = paymentContainer.get();
    for (const Cost& cost : costs) {
        if (container) container->AddResourceSlot(cost.resourceType, cost.amount, 0);
        // A negative cost counts as zero, so it cannot lower the total that the payment pitch is
        // measured against.
        totalResourceCostAmount += std::max(0, cost.amount);
    }
    if (::ResourceStacker* stacker = resourceStacker.get()) stacker->SpawnStackingGrids(costs);
    if (ConstructionCostDisplay* panel = constructionCostPositioner.get())
        panel->Initialize(static_cast<int>(costs.size()));
    if (PlayerTriggerArea* zone = triggerArea.get()) {
        zone->OnTriggered.Add(this, &PaymentModule::SetCharacterInside);
        zone->OnExit.Add(this, &PaymentModule::SetCharacterOutside);
    }
    pitchOverride.assign(1, Quorvel::Audio::AudioParameter::Pitch(1.f));
}

void PaymentModule::SetCharacterInside(Engine::Collider& collider) {
    payingCharacter = PlayerCharacterLookup::On(collider.gameObject());
    characterInside = true;
}

void PaymentModule::SetCharacterOutside(Engine::Collider&) {
    payingCharacter = nullptr;
    characterInside = false;
}

ResourcesContainer* PaymentModule::PayerWallet() const {
    // The wallet may sit on a child of the hero, so it is searched for below him.
    const Engine::Behaviour* hero = payingCharacter.get();
    return hero ? hero->gameObject().GetComponentInChildren<ResourcesContainer>(true) : nullptr;
}

void PaymentModule::Update() {
    if (!characterInside) {
        // Leaving stops the payment, and the units already booked stay paid. The handle is cleared
        // only here, so a payment that ended by itself is not followed by another until the hero
        // has stepped out and come back.
        if (paymentCoroutine) {
            StopRoutine(paymentCoroutine);
            paymentCoroutine = {};
        }
        return;
    }
    // A validated collider that is not the hero leaves nobody to pay.
    const IPlayerCharacter* hero = PlayerCharacterLookup::AsCharacter(payingCharacter.get());
    ResourcesContainer* wallet = PayerWallet();
    // Movement is tested only before the start: walking about inside the area does not break off a
    // payment under way.
    if (!hero || !wallet || hero->IsMoving() || paymentCoroutine || !CanPay(*wallet)) return;
    CharacterStartPaying();
}

void PaymentModule::CharacterStartPaying() {
    ResourcesContainer* wallet = PayerWallet();
    if (!wallet) return;
    paymentCoroutine = StartRoutine(Pay(wallet));
    // A routine that ended inside its first step still counts as this visit's payment.
    if (!paymentCoroutine) paymentCoroutine = Engine::RoutineHandle{UINT64_MAX};
}

ResourceValue* PaymentModule::SlotToPay(ResourcesContainer& wallet) const {
    const ResourcesContainer* container = paymentContainer.get();
    if (!container) return nullptr;
    // The first slot that is unfilled and that the wallet can pay wins, so one kind is paid up
    // before the next. With wood at 5 of 5, stone at 2 of 4, gold at 0 of 3 and a wallet holding
    // gold but no stone, the answer is gold.
    for (int i = 0; i < container->SlotCount(); ++i) {
        ResourceValue* slot = &container->SlotAt(i);
        if (slot->Current() >= slot->Maximum()) continue;
        // A kind the wallet has no slot for is passed over quietly, every frame.
        if (!wallet.infiniteValues && !wallet.HasSlot(slot->Type())) continue;
        if (wallet.GetCurrentAmount(slot->Type()) >= 1) return slot;
    }
    return nullptr;
}

bool PaymentModule::CanPay(ResourcesContainer& wallet) const {
    return SlotToPay(wallet) != nullptr;
}

bool PaymentModule::CheckIfFullyPaid() const {
    const ResourcesContainer* container = paymentContainer.get();
    // A site without a container, or with no slots, counts as paid, so Pay ends before taking
    // anything.
    if (!container) return true;
    for (int i = 0; i < container->SlotCount(); ++i)
        if (const ResourceValue& slot = container->SlotAt(i); slot.Current() < slot.Maximum()) return false;
    return true;
}

void PaymentModule::AddResourceToPaymentContainer(Resource::ResourceType kind, int amount, bool playSfx) {
    if (ResourcesContainer* container = paymentContainer.get()) container->AddResource(kind, amount);
    // Raised before the pitch is worked out, so the last of ten units sounds at 10 of 10, not 9.
    currentPaidResourceAmount += amount;
    if (!playSfx) return;
    // Index 0 is written next, so the list must have an entry even if Initialize has not run.
    if (pitchOverride.empty()) pitchOverride.assign(1, Quorvel::Audio::AudioParameter::Pitch(1.f));
    pitchOverride[0] = Quorvel::Audio::AudioParameter::Pitch(
        PaymentPitch(currentPaidResourceAmount, totalResourceCostAmount));
    Quorvel::Audio::AudioManager::PlayAudioEvent("PayResource", transform().position(), &gameObject(),
                                                 pitchOverride);
}

Engine::GameObject* PaymentModule::InstantiateResource(Resource::ResourceType kind,
                                                       Engine::Vector3 position) {
    // Without the pools there is no token; both callers accept null and the payment itself goes
    // on.
    if (!ResourcesPoolObjects::IsValid()) return nullptr;
    ResourcesPoolObjects* pools = ResourcesPoolObjects::Instance();
    return pools->InstantiateNonPickable(kind, position,
                                         pools->GetDefaultScale(kind, false) * resourcesScale);
}

void PaymentModule::Haptics(Haptic kind, const Engine::Object* context) {
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(kind);
    else
        Engine::Console::LogError("No valid Haptics Manager found.", context);
}

bool PaymentModule::OwnerCanPay(ResourcesContainer& wallet, const Engine::Ref<Engine::Behaviour>& owner,
                                bool hadOwner) const {
    if (!CanPay(wallet)) return false;
    // `hadOwner` tells a wallet that never belonged to a hero, which may pay freely, from one
    // whose hero has gone since the start, which must stop.
    if (!hadOwner) return true;
    const IPlayerCharacter* hero = PlayerCharacterLookup::AsCharacter(owner.get());
    return hero && !hero->IsCombating() && !hero->IsDead();
}

Engine::Routine PaymentModule::Pay(Engine::Ref<ResourcesContainer> walletRef) {
    float elapsed = 0.f;
    float interval = paymentCooldown;
    const Engine::Ref<Engine::Behaviour> owner =
        walletRef ? PlayerCharacterLookup::InParents(walletRef->gameObject()) : nullptr;
    const bool hadOwner = static_cast<bool>(owner);
    if (!walletRef || !OwnerCanPay(*walletRef, owner, hadOwner) || CheckIfFullyPaid()) co_return;
    for (;;) {
        // A long frame can pay several units, and the time left over carries on to the next. With
        // an interval of 0.2 and a factor of 0.5, an elapsed 0.25 pays one unit and leaves 0.05,
        // short of the new interval of 0.1.
        while (elapsed >= interval) {
            ResourcesContainer* wallet = walletRef.get();
            if (!wallet) co_return;
            elapsed -= interval;
            // The old interval is deducted before it shrinks. The fixed time step is its floor: at
            // 0.02 the intervals run 0.2, 0.1, 0.05, 0.025, 0.02, 0.02. Without it they would near
            // zero and one frame could empty the wallet.
            interval = std::max(interval * paymentSpeedDecreasingFactor, Engine::Time::fixedDeltaTime());
            // Chosen anew for each unit, as the one before may have filled its slot or used up the
            // wallet's stock of that kind.
            ResourceValue* slot = SlotToPay(*wallet);
            if (!slot) co_return;
            const Resource::ResourceType kind = slot->Type();
            Haptics(dropResourceHaptics, this);
            // An inactive site sends no token, but the unit is paid all the same.
            if (gameObject().activeInHierarchy())
                StartRoutine(FlyToStack(kind, wallet->transform().position()));
            wallet->RemoveResource(kind, 1);
            AddResourceToPaymentContainer(kind, 1, true);
            // Kept in a local, so whatever listeners do to the site during the event, a completed
            // payment ends here without another look at wallet or owner.
            const bool full = CheckIfFullyPaid();
            if (full) OnPaymentCompleted.Raise();
            if (full || !OwnerCanPay(*wallet, owner, hadOwner)) co_return;
        }
        elapsed += Engine::Time::deltaTime();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine PaymentModule::FlyToStack(Resource::ResourceType kind, Engine::Vector3 start) {
    ::ResourceStacker* stacker = resourceStacker.get();
    ResourceStackingGrid* grid = stacker ? stacker->GetMatchingResourceStackingGrid(kind, false) : nullptr;
    if (!grid) {
        Engine::Console::LogError("No matching resource grid found", this);
        co_return;
    }
    // The point is taken before the token is made, so a stack with no place left gets no stray
    // object.
    const Engine::Ref<Engine::Transform> point = grid->GetResourceStackingPoint();
    if (!point) co_return;
    Engine::GameObject* made = InstantiateResource(kind, start);
    if (!made) co_return;
    const Engine::Ref<Engine::GameObject> token = made;
    // A pooled object lives on after it is handed back and may serve someone else, so a filled Ref
    // proves nothing. The lease number tells whether it is still this flight's token.
    const uint32_t lease = ResourcesPoolObjects::LeaseOf(*made);
    instancedResources.push_back(token);
    Engine::Transform& flying = made->transform();
    if (randomRotation) flying.SetRotation(Engine::Random::rotation());
    // Successive tokens bow out to opposite sides.
    const float side = lastlateralOffsetPositive ? 1.f : -1.f;
    lastlateralOffsetPositive = !lastlateralOffsetPositive;
    const Engine::Quaternion startRotation = flying.rotation();
    const Engine::Vector3 startScale = flying.localScale();
    const Engine::Vector3 direction = point->position() - start;
    // Level and at right angles to the way: a direction of (3, 0, 0) crossed with up gives (0, 0,
    // 3), normalized to (0, 0, 1). It is fixed at launch, while the target is read again each
    // frame.
    const Engine::Vector3 sideVector = Engine::Vector3::Cross(direction, Engine::Vector3::up()).normalized();
    // With a duration of zero the loop is skipped, so nothing is divided by it and the token lands
    // at once.
    for (float elapsed = 0.f; elapsed < movementDuration; elapsed += Engine::Time::deltaTime()) {
        const Engine::Transform* target = point.get();
        // Handed back by the site meanwhile (the building rose): the token is no longer ours to move.
        if (!target || !ResourcesPoolObjects::StillLeased(token.get(), lease)) co_return;
        const float t = elapsed / movementDuration;
        // The straight line comes first, then the height curve and the sideways curve are added to
        // it: at t 0.5 the token is halfway along, plus whatever both curves give there.
        Engine::Vector3 at = start + (target->position() - start) * Engine::Mathf::Clamp01(t);
        at.y += yMovement.Evaluate(t);
        at += sideVector * (lateralOffsetMovement.Evaluate(t) * side);
        flying.SetPositionAndRotation(at, Engine::Quaternion::Lerp(startRotation, target->rotation(), t));
        flying.SetLocalScale(startScale * scaleAnimation.Evaluate(t));
        co_await Engine::NextFrame{};
    }
    // The loop can end right after a wait, so the point and the lease are checked once more before
    // landing.
    if (!point || !ResourcesPoolObjects::StillLeased(token.get(), lease)) co_return;
    Haptics(resourceArrivedAtDestination, this);
    // The scale from before the flight is passed on, since the animation has altered the token's
    // own by now.
    Land(*token.get(), *point.get(), startScale);
}

void PaymentModule::Land(Engine::GameObject& token, Engine::Transform& point, Engine::Vector3 startScale) {
    Engine::Transform& placed = token.transform();
    placed.SetParent(&point, true);
    placed.SetPositionAndRotation(point.position(), point.rotation());
    // The curve is read at its last key's value, as the landed size.
    const int keys = scaleAnimation.length();
    const float last = keys > 0 ? scaleAnimation[keys - 1].value : 1.f;
    placed.SetLocalScale(startScale * scaleAnimation.Evaluate(last));
}

void PaymentModule::SetCurrentPaymentValue(const std::vector<ResourceValue>& values) {
    ResourcesContainer* container = paymentContainer.get();
    if (!container) return;
    ::ResourceStacker* stacker = resourceStacker.get();
    for (const ResourceValue& saved : values) {
        // Kinds this site does not ask for are reported and skipped; the rest of the save is still
        // restored.
        if (!Resource::IsValidType(saved.type) || !container->HasSlot(saved.type)) {
            Engine::Console::LogError(
                "Unknown resource kind " + Resource::TypeName(saved.type) + " in a saved payment", this);
            continue;
        }
        // A saved amount counts only as far as its slot has room: a damaged save cannot overfill a site.
        const int accepted = std::clamp(saved.current, 0, container->GetRemainingAmount(saved.type));
        ResourceStackingGrid* grid =
            stacker ? stacker->GetMatchingResourceStackingGrid(saved.type, false) : nullptr;
        // A saved 12 with room for 5 restores 5 units, and a saved -3 restores none. They are
        // added singly so that each can get its own token, without sound, haptics or a completed
        // event.
        for (int unit = 0; unit < accepted; ++unit) {
            AddResourceToPaymentContainer(saved.type, 1, false);
            // The unit is already counted at this point, so a saved amount larger than the stack
            // has points is still paid in full; the surplus just has no token.
            const bool hasPoint = grid && grid->StackingIndex() < grid->PointCount();
            Engine::Transform* point = hasPoint ? grid->GetResourceStackingPoint() : nullptr;
            if (!point) continue;
            Engine::GameObject* token = InstantiateResource(saved.type, point->position());
            if (!token) continue;
            instancedResources.emplace_back(token);
            const Engine::Vector3 scale = token->transform().localScale();
            token->transform().SetParent(point, true);
            token->transform().SetRotation(point->rotation());
            const int keys = scaleAnimation.length();
            const float last = keys > 0 ? scaleAnimation[keys - 1].value : 1.f;
            token->transform().SetLocalScale(scale * scaleAnimation.Evaluate(last));
        }
    }
}

void PaymentModule::ReleaseResources() {
    // With the pools gone there is nobody to hand the tokens to.
    if (!ResourcesPoolObjects::IsValid()) return;
    ResourcesPoolObjects* pools = ResourcesPoolObjects::Instance();
    // Tokens still in the air are listed too; handing them back ends their lease, which is how
    // FlyToStack learns to stop.
    for (const Engine::Ref<Engine::GameObject>& token : instancedResources)
        if (Engine::GameObject* held = token.get()) pools->DestroyResource(*held);
    // Handed back once: a second release must not take tokens that others hold by then.
    instancedResources.clear();
}
