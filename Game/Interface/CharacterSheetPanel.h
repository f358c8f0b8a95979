/*
 * Holds the state and authored settings of the sheet, the slot for one stat line, and a separate
 * panel for a key picture. The sheet keeps references to the slots it has made, so that stat lines
 * can be cleared and missing resource slots added later. Its slide is a small set of fields
 * written when the sheet opens or closes and consumed by Update, so at most one slide runs at a
 * time.
 */
#pragma once
// The character sheet: slides in from the screen edge with one line per stat upgrade at the level the city's
// buildings give it, the resources the hero carries and the keys of the level inventory.
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIText.h"
#include "Game/Interface/InventoryInterfaceDisplay.h"
#include "Game/Interface/PlayerInterfacePanel.h"
#include "Game/Interface/ResourceDisplaySlot.h"

class PlayerCity;
class ResourcesContainer;

// One stat line of the sheet.
class CharacterStatDisplaySlot : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> statBackground;
    Engine::Ref<Engine::Image> statIcon;
    Engine::Ref<Engine::UIText> levelValueText;

    // Widgets that are not assigned are skipped one by one, so a slot may show only some of the
    // three.
    void Initalize(Engine::Sprite* icon, int level, const Engine::Color& color);

private:
    BOOST_DESCRIBE_CLASS(CharacterStatDisplaySlot, (Engine::Behaviour),
                         (statBackground, statIcon, levelValueText), (), ())
};

class CharacterSheetPanel : public PlayerInterfacePanel {
public:
    // Event names the sheet listens to from OnPanelAwake until OnDestroy. The first closes the
    // sheet only if it is displayed; the second refreshes the key list whether it is displayed or
    // not.
    static inline const std::string ForceClosePanel = "SheetPanel_ForceClosePanel";
    static inline const std::string RefreshKeyDisplay = "SheetPanel_RefreshKeyDisplay";

    // Authored.
    Engine::Ref<Engine::Button> openButton;
    Engine::Ref<Engine::Button> closeButton;
    // Switched on and off together with the close button.
    Engine::Ref<Engine::GameObject> fakeCloseButton;
    // The only transform the slide moves; without it the sheet still changes state but stays in
    // place.
    Engine::Ref<Engine::RectTransform> animationPivot;
    // Anchored positions for the two ends of the slide; only x and y are used.
    Engine::Vector3 hiddenPosition;
    Engine::Vector3 displayedPosition;
    // Read from 0 to 1 over the duration, with the result clamped to 0 to 1 as the share of the
    // way covered.
    Engine::AnimationCurve openingAnimationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve closingAnimationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float openingDuration = 0.25f;
    float closingDuration = 0.25f;
    Engine::Ref<InventoryInterfaceDisplay> keyInventoryDisplay;
    // When this or the resource container is not set, new slots go directly under the panel.
    Engine::Ref<Engine::GameObject> statsContainer;
    Engine::Ref<Engine::GameObject> resourcesDisplayContainer;
    Engine::Ref<Engine::GameObject> keysDisplayContainer;
    Engine::Ref<CharacterStatDisplaySlot> prefabCharacterDisplaySlot;
    Engine::Ref<ResourceDisplaySlot> prefabResourceDisplaySlot;
    // When true, upgrades with a count of 0 are listed too, as level 1.
    bool displayLevelOneStats = false;
    bool displayMaxResources = true;
    // Type names of the upgrades, in the order their lines appear; each is matched against the
    // upgrade on a construction's building prefab.
    std::vector<std::string> upgradeTypes;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Turns true as soon as opening begins and false as soon as closing begins; Sliding tells
    // whether the movement is still under way.
    bool Displayed() const { return displayed; }
    bool Sliding() const { return sliding; }
    const std::vector<Engine::Ref<CharacterStatDisplaySlot>>& StatLines() const {
        return characterStatDisplayObjects;
    }
    int ResourceSlotCount() const { return static_cast<int>(resourcesDisplayObjects.size()); }

    void RefreshPanel();
    // Adds slots for wallet entries that have none yet and leaves the existing ones alone.
    void RefreshInventory();
    // Appends without clearing; RefreshPanel pairs it with ClearCharacterStats.
    void CreateStatsDisplay();
    void ClearCharacterStats();
    // Makes a slot for every wallet entry regardless of those already there, so later additions go
    // through RefreshInventory instead.
    void CreateResourcesDisplay();
    void CreateResourceValueDisplay(ResourceValue& value);

protected:
    void OnPanelAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ForceClose(const InterfaceEvent&);
    void RefreshKeyInventoryDisplay(const InterfaceEvent&);
    void StartSlide(const Engine::AnimationCurve& curve, float duration, const Engine::Vector3& destination);
    void ShowButtons(bool open);

    Engine::Ref<PlayerCity> playerCity;
    Engine::Ref<ResourcesContainer> playerInventory;
    bool displayed = false;
    // True only once both handlers are in place, which is what OnDestroy relies on.
    bool registered = false;
    std::vector<Engine::Ref<CharacterStatDisplaySlot>> characterStatDisplayObjects;
    std::vector<Engine::Ref<ResourceDisplaySlot>> resourcesDisplayObjects;
    // Upgrade types already warned about; it is not emptied when the lines are rebuilt.
    std::unordered_set<std::string> reportedUpgrades;

    // The running slide.
    bool sliding = false;
    // Points at one of the two authored curves; null until the first slide, and read only while
    // `sliding` is true.
    const Engine::AnimationCurve* slideCurve = nullptr;
    float slideDuration = 0.f;
    float slideElapsed = 0.f;
    Engine::Vector2 slideStart;
    Engine::Vector2 slideDestination;

    BOOST_DESCRIBE_CLASS(CharacterSheetPanel, (PlayerInterfacePanel),
                         (openButton, closeButton, fakeCloseButton, animationPivot, hiddenPosition,
                          displayedPosition, openingAnimationCurve, closingAnimationCurve, openingDuration,
                          closingDuration, keyInventoryDisplay, statsContainer, resourcesDisplayContainer,
                          keysDisplayContainer, prefabCharacterDisplaySlot, prefabResourceDisplaySlot,
                          displayLevelOneStats, displayMaxResources, upgradeTypes),
                         (), ())
};

// A panel that can show one key picture; nothing registers its handlers.
class InventoryPanel : public PlayerInterfacePanel {
public:
    Engine::Ref<Engine::Image> keyImage;

    void OnKeyReceivedEvent(const InterfaceEvent& event);
    void OnKeyUsedEvent(const InterfaceEvent& event);

private:
    BOOST_DESCRIBE_CLASS(InventoryPanel, (PlayerInterfacePanel), (keyImage), (), ())
};
