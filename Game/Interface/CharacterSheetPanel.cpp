/*
 * Finds the city and the hero's wallet, fills the sheet with stat, resource and key displays, and
 * slides it in and out. OnPanelAwake does the lookups and hooks the interface events, and Start
 * builds the resource and key displays. OnOpen and OnClose then flip `displayed`, swap the buttons
 * and start a slide that Update carries forward frame by frame. Stat lines are thrown away and
 * rebuilt at each opening, whereas resource slots stay and are only added to.
 */
#include "Game/Interface/CharacterSheetPanel.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ConstructionDataList.h"
#include "Game/City/PlayerCharacterLookup.h"
#include "Game/City/PlayerCity.h"
#include "Game/City/PlayerState.h"
#include "Game/City/ResourceIconsData.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/Interface/UpgradeIconsData.h"

ENGINE_REGISTER_TYPE(CharacterStatDisplaySlot, Engine::Behaviour, "CharacterStatDisplaySlot")
ENGINE_REGISTER_TYPE(CharacterSheetPanel, Engine::Behaviour, "CharacterSheetPanel")
ENGINE_REGISTER_TYPE(InventoryPanel, Engine::Behaviour, "InventoryPanel")

void CharacterStatDisplaySlot::Initalize(Engine::Sprite* icon, int level, const Engine::Color& color) {
    // A null icon is assigned as well, so it replaces whatever sprite the prefab carried.
    if (Engine::Image* image = statIcon.get()) image->sprite = icon;
    if (Engine::Image* background = statBackground.get()) background->color = color;
    if (Engine::UIText* text = levelValueText.get()) {
        text->text = std::to_string(level);
        text->color = color;
    }
}

// Character sheet.

void CharacterSheetPanel::OnPanelAwake() {
    playerCity = Engine::FindObjectOfType<PlayerCity>();
    Engine::Behaviour* hero = playerCity ? PlayerCharacterLookup::InScene() : nullptr;
    playerInventory = hero ? hero->GetComponentInChildren<ResourcesContainer>(true) : nullptr;
    // The lookups form a chain: the hero is sought only with a city, the wallet only with a hero.
    // The first gap is therefore the one reported.
    const char* missing = !playerCity        ? "No player city found"
                          : !hero            ? "No player character found"
                          : !playerInventory ? "No resource container found in player character childs"
                                             : nullptr;
    // Leaving here keeps `registered` false, so OnDestroy does not try to remove handlers that
    // were never added.
    if (missing) {
        Engine::Console::LogError(missing, &gameObject());
        gameObject().SetActive(false);
        return;
    }
    // The sheet starts at its hidden place at once, without a slide, and with only the open button
    // left on.
    if (Engine::RectTransform* pivot = animationPivot.get())
        pivot->anchoredPosition = {hiddenPosition.x, hiddenPosition.y};
    if (Engine::Button* button = closeButton.get()) button->gameObject().SetActive(false);
    if (Engine::GameObject* fake = fakeCloseButton.get()) fake->SetActive(false);
    PlayerInterface::RegisterInterfaceEvent(ForceClosePanel, this, &CharacterSheetPanel::ForceClose);
    PlayerInterface::RegisterInterfaceEvent(RefreshKeyDisplay, this,
                                            &CharacterSheetPanel::RefreshKeyInventoryDisplay);
    registered = true;
}

void CharacterSheetPanel::OnDestroy() {
    if (!registered) return;
    PlayerInterface::UnregisterInterfaceEvent(ForceClosePanel, this, &CharacterSheetPanel::ForceClose);
    PlayerInterface::UnregisterInterfaceEvent(RefreshKeyDisplay, this,
                                              &CharacterSheetPanel::RefreshKeyInventoryDisplay);
}

void CharacterSheetPanel::Start() {
    CreateResourcesDisplay();
    if (InventoryInterfaceDisplay* keys = keyInventoryDisplay.get()) {
        // The filter goes in before the inventory is handed over, so it is already set for the
        // first display.
        keys->SetItemFilter("ItemKey");
        if (PlayerLevelState::IsValid())
            keys->DisplayInventory(&PlayerLevelState::Instance()->GetInventory());
    }
}

void CharacterSheetPanel::ForceClose(const InterfaceEvent&) {
    if (displayed) Close();
}

void CharacterSheetPanel::RefreshKeyInventoryDisplay(const InterfaceEvent&) {
    if (InventoryInterfaceDisplay* keys = keyInventoryDisplay.get()) keys->RefreshDisplay(true, true, false);
}

void CharacterSheetPanel::OnOpen() {
    // A repeated open would otherwise rebuild the lines and restart the slide of a sheet that is
    // already shown.
    if (displayed) return;
    displayed = true;
    // CreateStatsDisplay only appends, so the old lines must go first or each opening would add a
    // second set. Rebuilding here also picks up levels gained while the sheet was closed.
    ClearCharacterStats();
    CreateStatsDisplay();
    StartSlide(openingAnimationCurve, openingDuration, displayedPosition);
    ShowButtons(true);
}

void CharacterSheetPanel::OnClose() {
    if (!displayed) return;
    displayed = false;
    StartSlide(closingAnimationCurve, closingDuration, hiddenPosition);
    ShowButtons(false);
}

void CharacterSheetPanel::ShowButtons(bool open) {
    if (Engine::Button* button = openButton.get()) button->gameObject().SetActive(!open);
    if (Engine::GameObject* fake = fakeCloseButton.get()) fake->SetActive(open);
    if (Engine::Button* button = closeButton.get()) button->gameObject().SetActive(open);
}

void CharacterSheetPanel::StartSlide(const Engine::AnimationCurve& curve, float duration,
                                     const Engine::Vector3& destination) {
    const Engine::RectTransform* pivot = animationPivot.get();
    // Without a pivot there is nothing to move, and a slide that was running is dropped too.
    sliding = pivot != nullptr;
    if (!pivot) return;
    // Only the address is kept, so the curve must outlive the slide. Both callers pass a member of
    // this panel.
    slideCurve = &curve;
    slideDuration = duration;
    slideElapsed = 0.f;
    // Starting from the present position rather than from the opposite end lets a sheet closed
    // halfway through its opening turn back without a jump.
    slideStart = pivot->anchoredPosition;
    slideDestination = {destination.x, destination.y};
}

// The slide advances with the scaled frame time: it stands still while the game is paused.
void CharacterSheetPanel::Update() {
    if (!sliding) return;
    Engine::RectTransform* pivot = animationPivot.get();
    if (!pivot) {
        sliding = false;
        return;
    }
    // A duration of 0 fails this test on the first Update, so the sheet jumps to its destination
    // and the division below never sees a zero.
    if (slideElapsed < slideDuration) {
        // With a duration of 0.25 and 0.1 seconds elapsed, the curve is read at 0.4; a linear one
        // gives t = 0.4, two fifths of the way. The clamp cuts off curves that overshoot the range
        // 0 to 1.
        const float t = std::clamp(slideCurve->Evaluate(slideElapsed / slideDuration), 0.f, 1.f);
        pivot->anchoredPosition = slideStart + (slideDestination - slideStart) * t;
        slideElapsed += Engine::Time::deltaTime();
        return;
    }
    // Set outright, so the sheet ends exactly on its destination even if the curve does not finish
    // at 1 or the last frame stepped past the duration.
    pivot->anchoredPosition = slideDestination;
    sliding = false;
}

void CharacterSheetPanel::RefreshPanel() {
    ClearCharacterStats();
    CreateStatsDisplay();
}

void CharacterSheetPanel::CreateStatsDisplay() {
    const CharacterStatDisplaySlot* prefab = prefabCharacterDisplaySlot.get();
    const ConstructionDataList* list = ConstructionDataList::Instance();
    const UpgradeIconsData* icons = UpgradeIconsData::Instance();
    for (const std::string& typeName : upgradeTypes) {
        const PlayerCity* city = playerCity.get();
        const int count = city ? city->GetUpgradeLevel(typeName) : 0;
        if (count == 0 && !displayLevelOneStats) break;
        // The count starts at 0 while the shown level starts at 1: a count of 0 reads as level 1,
        // a count of 2 as level 3.
        const int level = count > 0 ? count + 1 : 1;
        const ConstructionData* construction = nullptr;
        if (list)
            for (const ConstructionData* candidate : list->AllConstructionsData()) {
                const Engine::GameObject* prefabBuilding = candidate->PrefabBuilding();
                const Building* building =
                    prefabBuilding ? prefabBuilding->GetComponent<Building>() : nullptr;
                // The first construction whose building carries this upgrade type wins; it is
                // needed only for the colour of the line.
                if (building && building->Upgrade() && building->Upgrade()->IsSameType(typeName)) {
                    construction = candidate;
                    break;
                }
            }
        if (!construction) {
            // The insert succeeds only the first time a type is seen, so the warning comes once
            // per type for this panel and not at every rebuild.
            if (reportedUpgrades.insert(typeName).second)
                Engine::Console::LogWarning(
                    "No construction data found for the upgrade " + typeName + ": its stat line is skipped",
                    &gameObject());
            continue;
        }
        // Tested after the data lookup, so missing construction data is still reported when no
        // slot prefab is set.
        if (!prefab) continue;
        Engine::Transform& parent = statsContainer ? statsContainer->transform() : transform();
        CharacterStatDisplaySlot& line = Engine::Instantiate(*prefab, &parent);
        line.Initalize(icons ? icons->GetClassicUpgradeIcon(typeName) : nullptr, level,
                       construction->ConstructionEffectColor());
        characterStatDisplayObjects.emplace_back(&line);
    }
}

void CharacterSheetPanel::ClearCharacterStats() {
    for (const auto& line : characterStatDisplayObjects)
        if (CharacterStatDisplaySlot* shown = line.get()) Engine::Destroy(shown->gameObject());
    characterStatDisplayObjects.clear();
}

// One slot per value of the wallet; the slots follow their values by themselves.
void CharacterSheetPanel::CreateResourcesDisplay() {
    if (ResourcesContainer* wallet = playerInventory.get())
        for (int i = 0; i < wallet->SlotCount(); ++i) CreateResourceValueDisplay(wallet->SlotAt(i));
}

void CharacterSheetPanel::CreateResourceValueDisplay(ResourceValue& value) {
    const ResourceDisplaySlot* prefab = prefabResourceDisplaySlot.get();
    // No slot is recorded without a prefab, so the list size stays equal to the number of slots
    // made.
    if (!prefab) return;
    Engine::Transform& parent =
        resourcesDisplayContainer ? resourcesDisplayContainer->transform() : transform();
    ResourceDisplaySlot& slot = Engine::Instantiate(*prefab, &parent);
    slot.Initialize(ResourceIconsData::GetIcon(value.Type()), value, displayMaxResources);
    resourcesDisplayObjects.emplace_back(&slot);
}

void CharacterSheetPanel::RefreshInventory() {
    ResourcesContainer* wallet = playerInventory.get();
    if (!wallet || !prefabResourceDisplaySlot) return;
    // The number of slots made so far serves as the next wallet index: with 3 slots shown and 5 in
    // the wallet, indices 3 and 4 are added. This relies on the wallet appending new kinds at its
    // end.
    for (int i = static_cast<int>(resourcesDisplayObjects.size()); i < wallet->SlotCount(); ++i)
        CreateResourceValueDisplay(wallet->SlotAt(i));
}

// Key picture panel.

void InventoryPanel::OnKeyReceivedEvent(const InterfaceEvent& event) {
    Engine::Image* image = keyImage.get();
    if (!image) return;
    // An event without a sprite keeps the previous picture, yet the image is still switched on
    // below.
    if (event.DataIsType<Engine::Sprite*>()) image->sprite = event.RetrieveData<Engine::Sprite*>();
    image->gameObject().SetActive(true);
}

void InventoryPanel::OnKeyUsedEvent(const InterfaceEvent&) {
    if (Engine::Image* image = keyImage.get()) {
        // Clearing the sprite keeps a later key event that brings no picture from showing the used
        // key again.
        image->sprite = nullptr;
        image->gameObject().SetActive(false);
    }
}
