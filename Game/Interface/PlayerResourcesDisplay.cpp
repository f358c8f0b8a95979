/*
 * Turns gains into visible slots: the picker's and the wallet's events reach HandleDisplayHelper,
 * which either restarts the timer of the kind's slot or creates a slot and fades it in. Update
 * runs the timers down; an expired one loses its helper and starts the fade-out that destroys the
 * slot. The helper list therefore holds at most one entry per kind. ForceHide and UnforceHide fade
 * an authored group without touching the timers.
 */
#include "Game/Interface/PlayerResourcesDisplay.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Interface/ResourceIconGroup.h"

ENGINE_REGISTER_TYPE(PlayerResourcesDisplay, Engine::Behaviour, "PlayerResourcesDisplay")

namespace {
using PickedHandler = void (PlayerResourcesDisplay::*)(PickableObject&);
using GainHandler = void (PlayerResourcesDisplay::*)(Resource::ResourceType, int);
// DisplayResource is overloaded, so these typed pointers select the overload, and Awake and
// OnDestroy add and remove the very same handler.
constexpr PickedHandler kOnPicked = &PlayerResourcesDisplay::DisplayResource;
constexpr GainHandler kOnGain = &PlayerResourcesDisplay::DisplayResource;
}  // namespace

void PlayerResourcesDisplay::Awake() {
    if (ObjectPicker* picker = objectPicker.get()) {
        picker->OnObjectPicked.Add(this, kOnPicked);
        // Kept apart from the authored field, so OnDestroy detaches from the picker that was
        // hooked even if the field has changed since.
        listenedPicker = picker;
    }
    if (ResourcesContainer* wallet = resourcesContainer.get()) {
        wallet->OnAddResource.Add(this, kOnGain);
        listenedWallet = wallet;
    }
}

void PlayerResourcesDisplay::OnDestroy() {
    if (ObjectPicker* picker = listenedPicker.get()) picker->OnObjectPicked.Remove(this, kOnPicked);
    if (ResourcesContainer* wallet = listenedWallet.get()) wallet->OnAddResource.Remove(this, kOnGain);
}

const ResourceIconsData::ResourceIconsGroup& PlayerResourcesDisplay::RetrieveIconGroup(
    const std::string& name) {
    return ResourceIconGroup::Retrieve(iconData, name);
}

void PlayerResourcesDisplay::DisplayResource(PickableObject& picked) {
    // Pickups of another class than PickableResource are ignored.
    if (const auto* resource = dynamic_cast<const PickableResource*>(&picked))
        HandleDisplayHelper(resource->ResourceType());
}

// The amount is not needed, because the slot is initialised with the wallet's own value for the
// kind.
void PlayerResourcesDisplay::DisplayResource(Resource::ResourceType kind, int /*amount*/) {
    HandleDisplayHelper(kind);
}

void PlayerResourcesDisplay::DisplayResource() {
    if (const Harvester* reach = harvester.get()) HandleDisplayHelper(reach->GetHarvestableResource());
}

void PlayerResourcesDisplay::HandleDisplayHelper(Resource::ResourceType kind) {
    Engine::Sprite* sprite = ResourceIconGroup::IconOf(RetrieveIconGroup(groupId), kind);
    if (!sprite) {
        ResourceIconGroup::LogMissingIcon(kind, groupId, this);
        return;
    }
    for (DisplaySlotHelper& helper : displaySlotHelpers)
        if (helper.type == kind) {
            // A repeated gain only extends the slot's time. The same happens when the picker and
            // the wallet both report one gain: the later report lands here.
            helper.timer.Reset();
            return;
        }
    const ResourceDisplaySlot* prefab = displaySlotPrefab.get();
    ResourcesContainer* wallet = resourcesContainer.get();
    ResourceValue* value = wallet ? wallet->GetResourceValue(kind) : nullptr;
    // Without a wallet value there is nothing to initialise a slot with, so none is made.
    if (!prefab || !value) return;
    Engine::Transform& parent = gridLayout ? gridLayout->transform() : transform();
    ResourceDisplaySlot& slot = Engine::Instantiate(*prefab, &parent);
    // Spans the display time and the fade-out: with the defaults, 0.25 + 1 = 1.25 seconds.
    slot.SetIncrementsDuration(fadeOutTime + displayTimer);
    slot.transform().SetAsFirstSibling();
    displaySlotHelpers.emplace_back(slot, kind, displayTimer);
    slot.Initialize(sprite, *value, false);
    OnDisplay.Raise();
    StartRoutine(Fade(&slot.gameObject(), slot.gameObject().GetComponentInChildren<Engine::CanvasGroup>(true),
                      0.f, 1.f, fadeInTime, false));
}

void PlayerResourcesDisplay::Update() {
    const float dt = Engine::Time::deltaTime();
    // The helper is erased as its fade-out begins, so a gain during that fade creates a new slot
    // instead of reviving the one about to be destroyed.
    std::erase_if(displaySlotHelpers, [this, dt](DisplaySlotHelper& helper) {
        if (!helper.timer.Update(dt)) return false;
        if (ResourceDisplaySlot* slot = helper.displayObject.get())
            StartRoutine(Fade(&slot->gameObject(),
                              slot->gameObject().GetComponentInChildren<Engine::CanvasGroup>(true), 1.f, 0.f,
                              fadeOutTime, true));
        return true;
    });
}

// An appearing slot goes from 0 to 1; a disappearing one from 1 to 0, and is then destroyed.
Engine::Routine PlayerResourcesDisplay::Fade(Engine::Ref<Engine::GameObject> slot,
                                             Engine::Ref<Engine::CanvasGroup> group, float from, float to,
                                             float time, bool hideSlot) {
    float elapsed = 0.f;
    // A time of 0 skips the loop, which avoids the division and goes straight to the end value.
    // The Refs are read again after each wait, as their objects may be gone by then.
    while (elapsed < time) {
        // Linear: going from 1 to 0 over 0.25 seconds, the alpha after 0.1 seconds is 1 - 0.4 =
        // 0.6.
        if (Engine::CanvasGroup* faded = group.get())
            faded->alpha = from + (to - from) * std::clamp(elapsed / time, 0.f, 1.f);
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    // The loop stops before it writes the end value, so it is set here exactly.
    if (Engine::CanvasGroup* faded = group.get()) faded->alpha = to;
    if (!hideSlot) co_return;
    if (Engine::GameObject* shown = slot.get()) Engine::Destroy(shown);
    OnHidden.Raise();
}

void PlayerResourcesDisplay::ForceHide() {
    StartForcedFade(1.f, 0.f);
}

void PlayerResourcesDisplay::UnforceHide() {
    StartForcedFade(0.f, 1.f);
}

// The running fade is stopped first, as two would write the same alpha. With a null slot and
// hideSlot false, this fade destroys nothing and does not raise OnHidden.
void PlayerResourcesDisplay::StartForcedFade(float from, float to) {
    if (forceAlphaCoroutine) StopRoutine(forceAlphaCoroutine);
    forceAlphaCoroutine =
        StartRoutine(Fade(nullptr, forcedAlphaCanvasGroup, from, to, forceHideDuration, false));
}
