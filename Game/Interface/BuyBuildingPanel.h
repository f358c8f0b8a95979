/*
 * Ties authored tables to a small slide object. CardState gives each state a position,
 * CardMovementProperties gives an ordered pair of states a speed and a sound, and the panel feeds
 * both into a CardMovement. The panel tracks a current card, the only one with a movement, and one
 * waiting to replace it. A BuildAction travels both ways: in with the selection, out with the
 * build request.
 */
#pragma once
// The building panel: a construction card for the cell under the hero, slid between its hidden, preview and
// displayed positions; its build button asks the hero controller to open the construction site.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Math/Vector3.h"
#include "Engine/UI/RectTransform.h"
#include "Game/City/ConstructionData.h"
#include "Game/Interface/ConstructionCard.h"
#include "Game/Interface/PlayerInterfacePanel.h"
#include "Game/World/HexMap/HexCell.h"

class PlayerCity;
class ResourcesContainer;

class BuyBuildingPanel : public PlayerInterfacePanel {
public:
    // The first two events carry a BuildAction; the tutorial handlers ignore their event's data.
    static inline const std::string ReceiveConstructionData = "ConstructionSiteSelected";
    static inline const std::string BuildEvent = "ConstructionSiteChoosen";
    static inline const std::string EnableTutorial = "BuildingPanelEnableTutorial";
    static inline const std::string DisableTutorial = "BuildingPanelDisableTutorial";

    // The payload of the selection and build events: a cell and the construction it offers (or none).
    struct BuildAction {
        Quorvel::HexMap::HexCell* cell = nullptr;
        // Held by value, so the click handler that captures an action keeps its own
        // ConstructionData.
        std::optional<ConstructionData> data;
    };

    struct CardState {
        // CardMovement stores the state reached as an int, so -1 must stay outside these values.
        enum class State { Hidden = 0, Preview = 1, Displayed = 2 };
        BOOST_DESCRIBE_NESTED_ENUM(State, Hidden, Preview, Displayed)
        State state = State::Hidden;
        Engine::Vector3 position;
        BOOST_DESCRIBE_CLASS(CardState, (), (state, position), (), ())
    };
    using State = CardState::State;

    struct CardMovementProperties {
        State origin = State::Hidden;
        State destination = State::Hidden;
        // Must be above 0, or the slide never ends; 0.5 takes about two seconds.
        float movementSpeed = 1.f;  // fractions of the move per second
        // Empty for a move without sound.
        std::string sfxId;
        BOOST_DESCRIBE_CLASS(CardMovementProperties, (), (origin, destination, movementSpeed, sfxId), (), ())
    };

    // One card's slide between two state positions; its state is -1 until its first move ends.
    class CardMovement {
    public:
        static constexpr int kNoState = -1;
        explicit CardMovement(ConstructionCard* movedCard) : card(movedCard) {}

        // The last state reached, which during a slide differs from the destination. It is an int
        // so that it can also hold kNoState.
        int CurrentState() const { return currentState; }
        bool Moving() const { return moving; }
        float ElapsedTime() const { return elapsedTime; }
        ConstructionCard* Card() const { return card.get(); }

        // Starts from the card's present position; the fraction already done is kept.
        void Move(State destinationState, const Engine::Vector3& destinationPosition, float moveSpeed);
        // Call it each frame even when idle, because the idle call resets the fraction for the
        // next move.
        void Update(float dt);

    private:
        // The card can vanish before the slide ends; Move and Update then skip the transform but
        // still run the slide.
        Engine::Ref<ConstructionCard> card;
        State destinationState = State::Hidden;
        bool moving = false;
        // A fraction of the slide, not seconds: it grows by speed * dt.
        float elapsedTime = 0.f;
        float speed = 1.f;
        Engine::Vector3 startingPosition;
        Engine::Vector3 destination;
        int currentState = kNoState;
    };

    // Authored.
    std::vector<CardState> cardStates;
    // Needs an entry for each ordered pair that can occur, including Hidden to Hidden for a card
    // hidden before its first slide has ended.
    std::vector<CardMovementProperties> cardMovementProperties;
    // Parent for new cards; when unset, the panel's own transform serves.
    Engine::Ref<Engine::RectTransform> cardsAnchor;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetTutorialEnabled(bool enabled);
    bool TutorialEnabled() const { return tutorialEnabled; }

    ConstructionCard* CurrentCard() const { return currentConstructionCard.get(); }
    ConstructionCard* WaitingCard() const { return waitingConstructionCard.get(); }
    const CardMovement* CurrentCardMovement() const { return currentCardMovement.get(); }
    Quorvel::HexMap::HexCell* SelectedCell() const { return selectedCell.get(); }

    Engine::Vector3 GetStatePosition(State state) const;
    float GetMovementSpeed(State origin, State destination) const;
    std::string GetMovementSfxId(State origin, State destination) const;

protected:
    void OnPanelAwake() override;

private:
    void ReceiveNewConstructionData(const InterfaceEvent& event);
    void Event_EnableTutorial(const InterfaceEvent&) { SetTutorialEnabled(true); }
    void Event_DisableTutorial(const InterfaceEvent&) { SetTutorialEnabled(false); }

    bool GetCellConstructability(const BuildAction& action) const;
    void OnEnteringNewCell(const BuildAction& action);
    ConstructionCard* InstantiateCard(const BuildAction& action);
    void OnBuildButtonClicked(const ConstructionData& construction);
    void DisplayCard(CardMovement& movement) { MoveCard(movement, State::Displayed); }
    void PreviewCard(CardMovement& movement) { MoveCard(movement, State::Preview); }
    void HideCard(CardMovement& movement);
    void MoveCard(CardMovement& movement, State destination);
    void SetCurrent(ConstructionCard* card);

    // Set by OnEnteringNewCell, read on the build click, and cleared by Update once the city
    // reports the cell as IsBuilded.
    Engine::Ref<Quorvel::HexMap::HexCell> selectedCell;
    // Created and dropped by SetCurrent together with currentConstructionCard.
    std::unique_ptr<CardMovement> currentCardMovement;
    Engine::Ref<ConstructionCard> currentConstructionCard;
    Engine::Ref<ConstructionCard> waitingConstructionCard;
    // Where Update sends the waiting card on promotion; Hidden means it is left unmoved.
    State waitingConstructionCardWantingState = State::Hidden;
    Engine::Ref<PlayerCity> playerCity;
    Engine::Ref<ResourcesContainer> playerInventory;
    bool tutorialEnabled = false;

    BOOST_DESCRIBE_CLASS(BuyBuildingPanel, (PlayerInterfacePanel),
                         (cardStates, cardMovementProperties, cardsAnchor), (), ())
};
