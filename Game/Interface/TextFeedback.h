#pragma once
// Short-lived texts rising over a point of the world: the level a finished building reached, and a
// character's damage and heal numbers (bigger and in their own colour for critical hits). An upgrade text can
// wait for its building's timeline to signal before it rises.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Font.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/Character.h"
#include "Game/City/ConstructionData.h"
#include "Game/Interface/TextAndIcon.h"

class Building;
class ConstructionSite;
class PlayerCity;

class TextFeedback : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<TextAndIcon> prefabTextAndIcon;
    Engine::Ref<Engine::UIText> prefabTextMesh;
    Engine::Vector3 spawnOffSet;
    Engine::AnimationCurve yMovement;
    float lifeSpan = 1.f;
    bool disappearByFading = false;
    Engine::AnimationCurve normalizedAlphaCurve;
    bool waitForTimeLineSignalToPlay = false;
    bool usedForUpgrades = true;
    bool usedForHealth = false;
    Engine::Ref<Game::Character> character;
    Engine::Color healColor = Engine::Color::green();
    Engine::Color damageColor = Engine::Color::red();
    Engine::Color criticalColor = Engine::Color::yellow();
    float criticalFontSizeFactor = 2.f;
    Engine::Ref<Engine::Font> criticalFont;
    Engine::AnimationCurve criticalSizeCurve;

    void SpawnUpgradeFeedback(const ConstructionData& constructionData);
    void SpawnHealthFeedback(float value, bool critical);
    void OnBuildingUpgrade(ConstructionSite& site, Building* building);
    void ReceiveSignalFromTimeline() { waitingForTimeLineSignal = false; }
    static void Fade(Engine::CanvasGroup& canvasGroup, float value) { canvasGroup.alpha = value; }

    // The whole number a health change reads as: the magnitude of its floor, capped at the int range (an
    // infinite change reads as the cap, a change that is not a number as 0).
    static std::string HealthText(float value);

    bool WaitingForTimeLineSignal() const { return waitingForTimeLineSignal; }
    Engine::GameObject* InstancedTextFeedback() const { return instancedTextFeedback.get(); }
    Engine::UIText* LastUpgradeText() const { return textMesh.get(); }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine Animation(Engine::Ref<Engine::GameObject> text, bool critical);
    void DestroyRunningTexts();

    Engine::Ref<Engine::UIText> textMesh;
    bool waitingForTimeLineSignal = false;
    Engine::Ref<PlayerCity> playerCity;
    float healthFeedbackDefaultFontSize = 1.f;
    Engine::Ref<Engine::GameObject> instancedTextFeedback;
    Engine::Ref<Game::Character> listenedCharacter;
    bool listensToBuilds = false;
    // The containers of the texts still rising; their routines die with this object's activity.
    std::vector<Engine::Ref<Engine::GameObject>> runningContainers;

    BOOST_DESCRIBE_CLASS(TextFeedback, (Engine::Behaviour),
                         (prefabTextAndIcon, prefabTextMesh, spawnOffSet, yMovement, lifeSpan,
                          disappearByFading, normalizedAlphaCurve, waitForTimeLineSignalToPlay,
                          usedForUpgrades, usedForHealth, character, healColor, damageColor, criticalColor,
                          criticalFontSizeFactor, criticalFont, criticalSizeCurve),
                         (), ())
};
