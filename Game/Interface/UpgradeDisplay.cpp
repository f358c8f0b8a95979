/*
 * Fills two small widgets from construction data. The badge takes its icon once in Initalize and
 * can then have its level text rewritten by RefreshUpgrade alone. The list button keeps its own
 * copy of the construction, builds its texts from that copy, and hands the same copy to
 * OnButtonClick listeners when pressed.
 */
#include "Game/Interface/UpgradeDisplay.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/City/Building.h"
#include "Game/City/BuildingUpgrade.h"
#include "Game/City/Resource.h"

ENGINE_REGISTER_TYPE(UpgradeDisplay, Engine::Behaviour, "UpgradeDisplay")
ENGINE_REGISTER_TYPE(BuildingButton, Engine::Behaviour, "BuildingButton")

void UpgradeDisplay::Initalize(Engine::Sprite* icon, bool technology, int level, const Engine::Color& color) {
    Engine::Image* image = statIcon.get();
    if (image) image->sprite = icon;
    Engine::UIText* text = levelValueText.get();
    // A technology shows no level: its label is hidden, and the level and color arguments are not
    // used.
    if (technology) {
        isTech = true;
        if (image) image->transform().SetLocalScale({techIconScale, techIconScale, techIconScale});
        if (text) text->gameObject().SetActive(false);
        return;
    }
    if (text) text->color = color;
    RefreshUpgrade(level);
}

void UpgradeDisplay::RefreshUpgrade(int level) {
    // Levels count from zero in the data and from one on screen, so level 0 reads "Lv. 1".
    if (Engine::UIText* text = levelValueText.get()) text->text = "Lv. " + std::to_string(level + 1);
}

void BuildingButton::Initialize(const ConstructionData* construction) {
    // Checked before anything is written, so an incomplete button keeps its old texts and gets no
    // click listener.
    if (!construction || !button || !title || !resources || !upgrade) {
        Engine::Console::LogError("Trying to initialize invalid button", &gameObject());
        return;
    }
    data = *construction;
    title->text = data.Title();
    std::string costs;
    for (const Cost& cost : data.Costs())
        costs += std::to_string(cost.amount) + " " + Resource::TypeName(cost.resourceType) + "\n";
    resources->text = costs;
    const Engine::GameObject* prefab = data.PrefabBuilding();
    const Building* building = prefab ? prefab->GetComponent<Building>() : nullptr;
    // A missing prefab, a prefab without a Building and a building without an upgrade all give the
    // same fallback text.
    upgrade->text = building && building->Upgrade() ? building->Upgrade()->ToString() : "No Upgrade";
    button->onClick.Add(this, [this] { OnButtonClick.Raise(data); });
}
