#pragma once
// The resources the hero just gained, listed over him: one slot per kind, kept for a while after the kind's
// last gain and then faded out. Gains come from the pickups he collects and from every amount his wallet
// takes.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/GridLayoutGroup.h"
#include "Game/City/Harvester.h"
#include "Game/City/ObjectPicker.h"
#include "Game/City/PickableObject.h"
#include "Game/City/ResourceIconsData.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/ResourceDisplaySlot.h"
#include "Z_External/QuorvelFramework/Timer.h"

class PlayerResourcesDisplay : public Engine::Behaviour {
public:
    // One shown kind: its slot and the time it has left since the kind's last gain.
    class DisplaySlotHelper {
    public:
        Engine::Ref<ResourceDisplaySlot> displayObject;
        Resource::ResourceType type = Resource::ResourceType::AppleWood;
        Timer timer;

        DisplaySlotHelper(ResourceDisplaySlot& slot, Resource::ResourceType kind, float duration)
            : displayObject(&slot), type(kind), timer(duration, false) {}
    };

    Engine::Event<> OnDisplay;
    Engine::Event<> OnHidden;

    // Authored.
    float forceHideDuration = 0.25f;
    Engine::Ref<Harvester> harvester;
    Engine::Ref<ObjectPicker> objectPicker;
    Engine::Ref<ResourcesContainer> resourcesContainer;
    float displayTimer = 1.f;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;
    std::string groupId = "Default";
    Engine::Ref<Engine::GridLayoutGroup> gridLayout;
    Engine::Ref<ResourceDisplaySlot> displaySlotPrefab;
    Engine::Ref<Engine::CanvasGroup> forcedAlphaCanvasGroup;

    void ForceHide();
    void UnforceHide();
    void DisplayResource(PickableObject& picked);
    void DisplayResource(Resource::ResourceType kind, int amount);
    // Shows the kind the harvester is working on.
    void DisplayResource();
    static const ResourceIconsData::ResourceIconsGroup& RetrieveIconGroup(const std::string& name);

    const std::vector<DisplaySlotHelper>& DisplaySlotHelpers() const { return displaySlotHelpers; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleDisplayHelper(Resource::ResourceType kind);
    void StartForcedFade(float from, float to);
    Engine::Routine Fade(Engine::Ref<Engine::GameObject> slot, Engine::Ref<Engine::CanvasGroup> group,
                         float from, float to, float time, bool hideSlot);

    Engine::RoutineHandle forceAlphaCoroutine;
    std::vector<DisplaySlotHelper> displaySlotHelpers;
    Engine::Ref<ObjectPicker> listenedPicker;
    Engine::Ref<ResourcesContainer> listenedWallet;
    static inline Engine::Ref<ResourceIconsData> iconData;

    BOOST_DESCRIBE_CLASS(PlayerResourcesDisplay, (Engine::Behaviour),
                         (forceHideDuration, harvester, objectPicker, resourcesContainer, displayTimer,
                          fadeInTime, fadeOutTime, groupId, gridLayout, displaySlotPrefab,
                          forcedAlphaCanvasGroup),
                         (), ())
};
