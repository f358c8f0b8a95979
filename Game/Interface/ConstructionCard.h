#pragma once
// The card the building panel slides in for the cell under the hero: the construction's name or upgrade,
// the upgrade's level step, the build button, and the lock shown for a cell that cannot be built on now.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"
#include "Game/City/ConstructionData.h"

class ResourcesContainer;

class ConstructionCard : public Engine::Behaviour {
public:
    using CardEvent = Engine::Event<ConstructionCard*>;

    CardEvent OnOpenButtonClicked;
    CardEvent OnCloseButtonClicked;

    // Authored widgets; any may be absent.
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

    BOOST_DESCRIBE_CLASS(ConstructionCard, (Engine::Behaviour),
                         (title, description, effectValueLeftPart, effectValueRightPart, upgradeIcon,
                          buildingImage, openButton, closeButton, buildButton, tutorialElement,
                          nonAdjacentAlpha, lockedTechRect, lockedTechText, technologyNeededTagIn,
                          technologyNeededTagOut, missingDependencyText),
                         (), ())
};
