/*
 * Fills a construction card from its data, the building level and the wallet, and handles its lock
 * and its open and close buttons. Initialize writes the texts and pictures, creates the cost slots
 * and subscribes to the buttons; LockCard can then add the faded or locked look. A click swaps the
 * two buttons and passes the card on through its own events, so the owner decides what opening
 * means.
 */
#include "Game/Interface/ConstructionCard.h"

#include "Engine/Core/Instantiate.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/ResourceIconsData.h"
#include "Game/City/ResourcesContainer.h"
#include "Game/City/UpgradeDataList.h"
#include "Game/Interface/UpgradeIconsData.h"

ENGINE_REGISTER_TYPE(ConstructionCard, Engine::Behaviour, "ConstructionCard")

namespace {
void SetText(const Engine::Ref<Engine::UIText>& text, const std::string& value) {
    if (Engine::UIText* widget = text.get()) widget->text = value;
}
}  // namespace

// Meant to run once per card: a second call would append another set of cost slots.
void ConstructionCard::Initialize(const ConstructionData& construction, int buildingLevel,
                                  ResourcesContainer* wallet) {
    const Building* building =
        construction.PrefabBuilding() ? construction.PrefabBuilding()->GetComponent<Building>() : nullptr;
    const BuildingUpgrade* upgrade = building ? building->Upgrade() : nullptr;
    // Technologies and buildings without an upgrade have no level step, so they show the
    // building's name and blank effect texts.
    if (!upgrade || dynamic_cast<const BuildingTechnology*>(upgrade)) {
        SetText(title, construction.BuildingName());
        SetText(effectValueLeftPart, "");
        SetText(effectValueRightPart, "");
    } else {
        const UpgradeDataList* names = UpgradeDataList::Instance();
        const auto displayName =
            names ? names->GetUpgradeDisplayNameFromTypeName(upgrade->TypeName()) : std::nullopt;
        // The building's name stands in when the list is absent or knows no display name for the
        // type.
        SetText(title, displayName.value_or(construction.BuildingName()));
        // Shows the step from the present level to the next, counting from 1: a buildingLevel of 0
        // reads 1 and 2, a buildingLevel of 2 reads 3 and 4.
        SetText(effectValueLeftPart, std::to_string(buildingLevel + 1));
        SetText(effectValueRightPart, std::to_string(buildingLevel + 2));
    }
    // Without an upgrade or an icon list the authored sprite stays.
    if (Engine::Image* icon = upgradeIcon.get(); icon && upgrade)
        if (const UpgradeIconsData* icons = UpgradeIconsData::Instance())
            icon->sprite = icons->GetUpgradeIcon(*upgrade);
    if (Engine::Image* image = buildingImage.get()) image->sprite = construction.buildingImage;
    CreateCostSlots(construction, wallet);
    if (Engine::Button* button = openButton.get())
        button->onClick.Add(this, &ConstructionCard::OnOpenClicked);
    if (Engine::Button* button = closeButton.get())
        button->onClick.Add(this, &ConstructionCard::OnCloseClicked);
}

void ConstructionCard::CreateCostSlots(const ConstructionData& construction, ResourcesContainer* wallet) {
    const ResourceDisplaySlot* prefab = prefabCostSlot.get();
    if (!prefab) return;
    Engine::Transform& parent = costGrid ? costGrid->transform() : transform();
    for (const Cost& cost : construction.costs) {
        // A kind the wallet has no slot for reads as none owned, without the wallet's complaint.
        const bool held = wallet && (wallet->infiniteValues || wallet->HasSlot(cost.resourceType));
        // Read once, when the card is filled; later changes in the wallet do not reach this number
        // from here.
        const int32_t owned = held ? wallet->GetCurrentAmount(cost.resourceType) : 0;
        // The cost takes the place of the maximum: a price of 50 with 20 owned becomes 20 out of
        // 50. Each value is allocated on its own because the slot is given a reference to it, and
        // its address must not move when the vector grows.
        ResourceValue& value =
            *costValues.emplace_back(std::make_unique<ResourceValue>(cost.resourceType, cost.amount, owned));
        ResourceDisplaySlot& slot = Engine::Instantiate(*prefab, &parent);
        slot.Initialize(ResourceIconsData::GetIcon(cost.resourceType), value, true);
    }
}

// A dependency named Forge gives "<b>Forge</b> required" with the default tags; a null one gives
// the plain fallback text.
void ConstructionCard::LockCard(bool constructible, bool techLocked, const ConstructionData* dependency) {
    ShowLockedText(
        constructible, techLocked,
        dependency ? technologyNeededTagIn + dependency->BuildingName() + technologyNeededTagOut + " required"
                   : missingDependencyText);
}

void ConstructionCard::LockCard(bool constructible, bool techLocked, const std::string& technologyName) {
    ShowLockedText(constructible, techLocked,
                   technologyNeededTagIn + technologyName + technologyNeededTagOut + " required");
}

void ConstructionCard::ShowLockedText(bool constructible, bool techLocked, const std::string& text) {
    // The two conditions are independent: an unreachable cell fades the card to half, a missing
    // technology shows the lock, and both may apply at once. Neither change is undone here when
    // the flags say otherwise.
    if (!constructible)
        if (Engine::CanvasGroup* group = nonAdjacentAlpha.get()) group->alpha = 0.5f;
    if (!techLocked) return;
    if (Engine::GameObject* rect = lockedTechRect.get()) rect->SetActive(true);
    SetText(lockedTechText, text);
}

void ConstructionCard::SetDisplayArrow(bool display) {
    SetButtonShown(openButton.get(), display);
}

void ConstructionCard::SetTutorialEnabled(bool enabled) {
    if (Engine::GameObject* element = tutorialElement.get()) element->SetActive(enabled);
}

void ConstructionCard::OnOpenClicked() {
    SetButtonShown(openButton.get(), false);
    SetButtonShown(closeButton.get(), true);
    // Raised after the swap, so a listener sees the new button state and can still override it,
    // for instance through SetDisplayArrow.
    OnOpenButtonClicked.Raise(this);
}

void ConstructionCard::OnCloseClicked() {
    // Closing brings the open button back even if SetDisplayArrow had hidden it before.
    SetButtonShown(openButton.get(), true);
    SetButtonShown(closeButton.get(), false);
    OnCloseButtonClicked.Raise(this);
}

void ConstructionCard::SetButtonShown(Engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
