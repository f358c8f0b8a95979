/*
 * Splits the runner into a player, which moves itself and reports trigger contacts, and a level,
 * which decides what a contact or a covered distance means. Control flows down through
 * SetPlayerActive and AnalogInput, and comes back through OnTouchBuilding, so the player needs no
 * knowledge of the level. The level also owns the materials and the texture it generates, while
 * its other links are references to scene objects.
 */
#pragma once
// The endless-runner demonstration level: a player runs forward between generated buildings, steered by a
// one-axis analog; touching a building loses, passing the win distance wins and plays the ending.
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Texture2D.h"
#include "Z_External/QuorvelFramework/Mobile/OneAxisAnalog.h"
#include "Z_External/QuorvelFramework/UI/DefaultLevelMenu/DefaultLevelPanels.h"

namespace Quorvel::Sample {

class SamplePlayerController : public Engine::Behaviour {
public:
    using CharacterControllerEvent = Engine::Event<>;

    CharacterControllerEvent OnTouchBuilding;
    float rightSpeed = 10.f;    // authored
    float forwardSpeed = 10.f;  // authored

    bool IsActive() const { return isActive; }
    // Starts or stops movement only. The flag is separate from the engine's own enabling of the
    // component, so LateUpdate still clears the input of a stopped player.
    void SetPlayerActive(bool active) { isActive = active; }
    // Kept within [-1, 1]; must be given anew every frame.
    void AnalogInput(float analogValue);
    float CurrentAnalogInput() const { return currentAnalogInput; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    bool isActive = false;
    float currentAnalogInput = 0.f;

    BOOST_DESCRIBE_CLASS(SamplePlayerController, (Engine::Behaviour), (rightSpeed, forwardSpeed), (), ())
};

class SampleLevel : public Engine::Behaviour {
public:
    // Play begins with the StartLevel event and ends in eLosed or eWon. Update does its work only
    // in ePlaying.
    enum class LevelState : int32_t { eWaiting = 0, ePlaying = 1, eLosed = 2, eWon = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(LevelState, eWaiting, ePlaying, eLosed, eWon)

    static constexpr float kEndingDuration = 0.8f;

    bool playEndingAnimation = true;  // authored
    // The position in the list is the level number, so reordering the colours changes existing
    // levels. The first entry belongs to level 0, not level 1.
    std::vector<Engine::Color> levelColors = {Engine::Color{1, 1, 1, 1},
                                              Engine::Color{1, 0, 0, 1},
                                              Engine::Color{0, 0, 1, 1},
                                              Engine::Color{0, 1, 0, 1},
                                              Engine::Color{1, 235.f / 255.f, 4.f / 255.f, 1},
                                              Engine::Color{0, 1, 1, 1}};
    // Counted along z from the player's starting position. It also places the finish and, with 25
    // added, sets how far out buildings may stand, so they continue behind the finish.
    float levelWinDistance = 50.f;     // authored
    int buildingCount = 125;           // authored
    // The reach to each side, not the full width: 50 spreads the buildings from -50 to 50.
    float levelWidth = 50.f;           // authored
    // A world z coordinate, not a distance from the player. Buildings stand between this value and
    // the far limit, 2 to 75 by default.
    float buildingStartZOffset = 2.f;  // authored
    LevelState currentLevelState = LevelState::eWaiting;
    // Overwritten by GenerateLevel from the level number, so a value set beforehand has no effect
    // on the layout.
    int levelSeed = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetupLevel(int levelNumber);
    void GenerateLevel();

    int CurrentLevelNumber() const { return currentLevelNumber; }
    Engine::Color CurrentLevelColor() const { return currentLevelColor; }
    SamplePlayerController* PlayerController() const { return playerController.get(); }
    Engine::GameObject* PlayerObject() const { return playerObject.get(); }

private:
    void Event_StartLevel();
    void Event_EndingAnimation();
    void Lose();
    void Win();
    Engine::Routine EndingRoutine();

    Engine::Ref<UI::DefaultLevelMenu::DefaultLevelPanel> defaultLevelPanel;
    // Stays fully transparent black until SetupLevel picks a colour.
    Engine::Color currentLevelColor{0, 0, 0, 0};
    Engine::Ref<Engine::GameObject> playerObject;
    Engine::Ref<SamplePlayerController> playerController;
    Engine::Ref<Mobile::OneAxisAnalog> oneAxisAnalog;
    int currentLevelNumber = 0;
    float playerStartZPosition = 0.f;
    // What the generated level draws with; the level owns them.
    std::unique_ptr<Engine::Texture2D> checkerTexture;
    std::unique_ptr<Engine::Material> groundMaterial;
    // Declared after checkerTexture and therefore destroyed before it, so the texture outlives the
    // material that points to it.
    std::unique_ptr<Engine::Material> finalMaterial;
    // The empty value means that nothing is subscribed yet; OnDestroy relies on this.
    Engine::EventToken touchToken{};

    BOOST_DESCRIBE_CLASS(SampleLevel, (Engine::Behaviour),
                         (playEndingAnimation, levelColors, levelWinDistance, buildingCount, levelWidth,
                          buildingStartZOffset, currentLevelState, levelSeed),
                         (), ())
};

}  // namespace Quorvel::Sample
