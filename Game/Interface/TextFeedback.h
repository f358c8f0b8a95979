#pragma once
// Short-lived texts rising over a point of the world: the level a finished building reached, and a
// character's damage and heal numbers (bigger and in their own colour for critical hits). An upgrade text can
// wait for its building's timeline to signal before it rises.
//
// Texts and the containers they rise in are pooled per feedback point: a text whose life ends (or that is
// taken off early) is parked, switched off, under the point and handed to the next hit, so a steady flow of
// hits makes no new objects.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Rendering/Font.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/Character.h"
#include "Game/City/ConstructionData.h"
#include "Game/Interface/TextAndIcon.h"
#include "Z_External/QuorvelFramework/LookAtCamera.h"
#include "Z_External/QuorvelFramework/Pool/GameObjectPool.h"

class Building;
class ConstructionSite;
class PlayerCity;

// Rides on a pooled floating text: the container it rises in and the parts a new hit resets.
class PooledFloatingText : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> container;
    Engine::Ref<Engine::CanvasGroup> group;  // added the first time the text fades
    Engine::Ref<LookAtCamera> facing;        // on while the text rises
    Engine::Ref<Engine::UIText> label;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Component> source;  // the template the text was made from
};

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

    // The idle texts parked for the next hits (plain texts and texts with an icon).
    int PooledTextCount() const;

private:
    using TextPool = Engine::ObjectPool<Engine::Ref<Engine::GameObject>, Quorvel::Pool::ObjectRefHash>;
    static constexpr int kPoolCapacity = 16;
    static constexpr int kPoolMaxIdle = 256;

    // A text on its way: waiting for the timeline signal, then rising until its life ends.
    struct RunningText {
        Engine::Ref<Engine::GameObject> text;
        Engine::Ref<PooledFloatingText> parts;
        Engine::Ref<Engine::GameObject> container;
        TextPool* pool = nullptr;
        Engine::Vector3 start;
        float elapsed = 0.f;
        bool critical = false;
        bool rising = false;
        int steppedFrame = -1;
    };

    TextPool& PoolFor(bool withIcon);
    Engine::Ref<Engine::GameObject> MakeText(bool withIcon);
    void ParkText(Engine::GameObject& text);
    static void DestroyText(Engine::GameObject* text, Engine::GameObject* container);
    // A text of the template ready to show under this point, or null without the template.
    PooledFloatingText* TakeText(bool withIcon);
    void Play(PooledFloatingText& parts, bool withIcon, bool critical);
    // One frame of a text; false once it is over.
    bool StepText(RunningText& running);
    // Back to its pool when it is whole, else whatever is left of it destroyed.
    void EndText(RunningText& running);
    void EndRunningTexts();
    void DestroyRunningTexts();
    Engine::Routine RiseTexts();

    Engine::Ref<Engine::UIText> textMesh;
    bool waitingForTimeLineSignal = false;
    Engine::Ref<PlayerCity> playerCity;
    float healthFeedbackDefaultFontSize = 1.f;
    Engine::Ref<Engine::GameObject> instancedTextFeedback;
    Engine::Ref<Game::Character> listenedCharacter;
    bool listensToBuilds = false;
    // The texts on their way, moved each frame by one routine that dies with this object's activity.
    std::vector<RunningText> runningTexts;
    Engine::RoutineHandle riser;
    std::unique_ptr<TextPool> plainTexts;
    std::unique_ptr<TextPool> iconTexts;

    BOOST_DESCRIBE_CLASS(TextFeedback, (Engine::Behaviour),
                         (prefabTextAndIcon, prefabTextMesh, spawnOffSet, yMovement, lifeSpan,
                          disappearByFading, normalizedAlphaCurve, waitForTimeLineSignalToPlay,
                          usedForUpgrades, usedForHealth, character, healColor, damageColor, criticalColor,
                          criticalFontSizeFactor, criticalFont, criticalSizeCurve),
                         (), ())
};
