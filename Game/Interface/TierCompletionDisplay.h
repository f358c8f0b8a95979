/*
 * Extends the plain bubble with a label rewritten at each showing from two authored pieces around
 * a number. Sign post events come in through ShowDisplay and HideDisplay, while the sequence
 * signals pass straight to the base's ForceHide and UnforceHide.
 */
#pragma once
// The bubble over the next-tier sign post: how many buildings the city still needs for the next tier.
// Sequences hide it while they play through their signals.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/UI/UIText.h"
#include "Game/Characters/PlayerController.h"
#include "Game/City/NextTierSignPost.h"
#include "Game/City/PlayerCity.h"
#include "Game/Interface/BubbleDisplay.h"

class TierCompletionDisplay : public BubbleDisplay {
public:
    static inline const std::string OnEnteringNewCell = "OnEnteringNewCell";

    Engine::Ref<Engine::UIText> textLabel;
    float fadeInDuration = 0.5f;
    float fadeOutDuration = 0.5f;
    // The bold tag opened here is closed at the start of textEnding, so the two must be changed
    // together.
    std::string textBegining = "Build <b>";
    std::string textEnding = "</b> more building to unlock !";

    void Awake() override;
    void Start() override { Initialize(); }
    void OnDestroy() override;

    void Initialize();
    void ShowDisplay(NextTierSignPost& signPost);
    void HideDisplay(NextTierSignPost& signPost);
    void UpdateTextDisplay();
    void ReceiveForceHideSignal() { ForceHide(); }
    void ReceiveUnforceHideSignal() { UnforceHide(); }

private:
    // Null until Initialize has run, and UpdateTextDisplay then leaves the label alone.
    Engine::Ref<PlayerCity> playerCity;
    Engine::Ref<PlayerController> playerController;

    // The two signal methods are described beside the fields, so that they can be found by name.
    BOOST_DESCRIBE_CLASS(TierCompletionDisplay, (BubbleDisplay),
                         (textLabel, fadeInDuration, fadeOutDuration, textBegining, textEnding,
                          ReceiveForceHideSignal, ReceiveUnforceHideSignal),
                         (), ())
};
