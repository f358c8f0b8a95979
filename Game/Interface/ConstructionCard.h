#pragma once
// The card the building panel slides in for the cell under the hero: the construction's name or upgrade,
// the upgrade's level step, the build button, and the lock shown for a cell that cannot be built on now.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/LayoutGroup.h"
#include "Engine/UI/UIText.h"
#include "Game/City/ConstructionData.h"
#include "Game/City/ResourceValue.h"
#include "Game/Interface/ResourceDisplaySlot.h"

class ResourcesContainer;

class ConstructionCard : public Engine::Behaviour {
public:
    using CardEvent = Engine::Event<ConstructionCard*>;

    CardEvent OnOpenButtonClicked;
    CardEvent OnCloseButtonClicked;

    // Authored widgets; any may be absent.
    Engine::Ref<ResourceDisplaySlot> prefabCostSlot;
    Engine::Ref<Engine::LayoutGroup> costGrid;
    Engine::Ref<Engine::UIText> title;
    Engine::Ref<Engine::UIText> description;
    Engine::Ref<Engine::UIText> effectValueLeftPart;
    Engine::Ref<Engine::UIText> effectValueRightPart;
    Engine::Ref<Engine::Image> upgradeIcon;
    Engine::Ref<Engine::Image> buildingImage;
    Engine::Ref<Engine::Button> openButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> buildButton;
    Engine::Ref<Engine::GameObject> tutorialElement;
    Engine::Ref<Engine::CanvasGroup> nonAdjacentAlpha;
    Engine::Ref<Engine::GameObject> lockedTechRect;
    Engine::Ref<Engine::UIText> lockedTechText;
    std::string technologyNeededTagIn = "<b>";
    std::string technologyNeededTagOut = "</b>";
    // Shown as the locked text when the construction it waits for is unknown.
    std::string missingDependencyText = "Locked";

    Engine::Button* BuildButton() const { return buildButton.get(); }

    void Initialize(const ConstructionData& construction, int buildingLevel, ResourcesContainer* wallet);
    void LockCard(bool constructible, bool techLocked, const ConstructionData* dependency);
    void LockCard(bool constructible, bool techLocked, const std::string& technologyName);
    void SetDisplayArrow(bool display);
    void SetTutorialEnabled(bool enabled);
    void OnOpenClicked();
    void OnCloseClicked();

private:
    static void SetButtonShown(Engine::Button* button, bool shown);
    void ShowLockedText(bool constructible, bool techLocked, const std::string& text);
    void CreateCostSlots(const ConstructionData& construction, ResourcesContainer* wallet);

    // What each cost slot reads: the wallet's amount of the kind over the cost; the card owns them.
    std::vector<std::unique_ptr<ResourceValue>> costValues;

    BOOST_DESCRIBE_CLASS(ConstructionCard, (Engine::Behaviour),
                         (prefabCostSlot, costGrid, title, description, effectValueLeftPart,
                          effectValueRightPart, upgradeIcon, buildingImage, openButton, closeButton,
                          buildButton, tutorialElement, nonAdjacentAlpha, lockedTechRect, lockedTechText,
                          technologyNeededTagIn, technologyNeededTagOut, missingDependencyText),
                         (), ())
};
