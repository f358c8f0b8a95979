#pragma once
// The nameplate over an opponent: his level (or a boss icon) on a background coloured by how far his level
// stands from the hero's, sliding aside while his health gauge is shown.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector3.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Interface/Gauge.h"

class OpponentLevelDisplay : public Engine::Behaviour {
public:
    struct LevelColor {
        int levelDifference = 0;
        Engine::Color levelColor = Engine::Color::white();
        BOOST_DESCRIBE_CLASS(LevelColor, (), (levelDifference, levelColor), (), ())
    };

    Engine::Ref<OpponentCharacter> opponentCharacter;
    Engine::Ref<Gauge> healthGauge;
    Engine::Ref<Engine::Transform> contentPivot;
    Engine::Ref<Engine::UIText> levelText;
    Engine::Ref<Engine::GameObject> bossIcon;
    Engine::Vector3 leftPosition;
    Engine::Vector3 centeredPosition;
    Engine::AnimationCurve movementCurve;
    std::vector<LevelColor> levelColors;
    Engine::Ref<Engine::Image> backgroundImage;

    void Awake() override;
    void Start() override { Initialize(); }
    void OnDisable() override;
    void OnDestroy() override;

    void Initialize();
    void UpdateBackgroundDisplay();
    // The colour of the last entry whose difference the opponent's lead over the hero reaches; with no
    // entries, the background's current colour.
    Engine::Color GetLevelColor() const;
    void OnGaugeAppearing();
    void OnGaugeDisappearing();
    void OnCharacterDeath();
    void OnCharacterRespawn();

private:
    void SlideTo(const Engine::Vector3& end, float duration);
    Engine::Routine Slide(Engine::Vector3 end, float duration);
    const OpponentCharacterSettings* Settings() const;

    Engine::RoutineHandle movementCoroutine;
    Engine::Ref<PlayerCharacter> player;

    BOOST_DESCRIBE_CLASS(OpponentLevelDisplay, (Engine::Behaviour),
                         (opponentCharacter, healthGauge, contentPivot, levelText, bossIcon, leftPosition,
                          centeredPosition, movementCurve, levelColors, backgroundImage),
                         (), ())
};
