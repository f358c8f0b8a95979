#pragma once
// The city level of CityWorld with its display: markers, fence pieces, two alternating sign templates that
// show the lock number, a lock icon on each tier's locked cell, crossroads, minions and a tier reveal
// sequence that rebuilds the signs and markers.
#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/UIText.h"
#include "Game/City/CityDisplay.h"
#include "Game/City/DisplayNextTierUnlock.h"
#include "Game/City/MinionCityWalker.h"
#include "Tests/Game/City/CityWorld.h"

namespace CityTesting {

class CityDisplayWorld : public CityWorld {
protected:
    void SetUp() override {
        CityWorld::SetUp();
        upgradeMarker = &GameObject::CreateTemplate("UpgradeMarker");
        technologyMarker = &GameObject::CreateTemplate("TechnologyMarker");
        fence = &GameObject::CreateTemplate("Fence");
        tierFence = &GameObject::CreateTemplate("TierFence");
        signA = &NumberedTemplate("SignA");
        signB = &NumberedTemplate("SignB");
        lockIcon = &NumberedTemplate("Lock");
        crossroad = &GameObject::CreateTemplate("Crossroad");
        minion = &GameObject::CreateTemplate("Minion");
        minion->AddComponent<MinionCityWalker>();
    }

    // A template whose DisplayNextTierUnlock writes on a label of its own.
    static GameObject& NumberedTemplate(const std::string& name) {
        GameObject& made = GameObject::CreateTemplate(name);
        GameObject& label = GameObject::CreateTemplate("Label");
        label.transform().SetParent(&made.transform(), false);
        made.AddComponent<DisplayNextTierUnlock>().text = &label.AddComponent<Engine::UIText>();
        return made;
    }

    // The scene of CityWorld with the display on the city's object and the reveal sequence authored.
    void MakeDisplayScene(bool borders = true) {
        MakeScene(borders);
        MakeRevealSequence();
        display = &city->gameObject().AddComponent<CityDisplay>();
        display->constructibleUpgrade = upgradeMarker;
        display->constructibleTechnology = technologyMarker;
        display->buildingFrontier = fence;
        display->currentTierFrontier = tierFence;
        display->lockedIconPrefab = lockIcon;
        display->lockedTierDisplay = {signA, signB};
        display->crossroadPrefab = crossroad;
        display->minionPrefab = minion;
        display->minionThresholds = {{3, 1}, {6, 2}, {0, 0}};
    }

    // Half a second: the old signs go and the new ones come at 0.1 s, the markers at 0.2 s.
    void MakeRevealSequence() {
        fenceSignal = std::make_unique<Engine::SignalAsset>("BuildTierFence");
        cellsSignal = std::make_unique<Engine::SignalAsset>("UpdateConstructibleCells");
        reveal = std::make_unique<Engine::TimelineAsset>("Reveal");
        reveal->duration = 0.5;
        reveal->AddTrack("Signals", Engine::TimelineTrackKind::Signal).markers = {{0.1, fenceSignal.get()},
                                                                                  {0.2, cellsSignal.get()}};
        GameObject& directorObject = director->gameObject();
        auto* receiver = directorObject.GetComponent<Engine::SignalReceiver>();
        receiver->AddReaction(*fenceSignal, *director, "BuildTierFence");
        receiver->AddReaction(*cellsSignal, *director, "UpdateConstructibleCells");
        auto& player = Make("Reveal Sequence").AddComponent<Engine::PlayableDirector>();
        player.playOnAwake = false;
        player.playableAsset = reveal.get();
        player.SetGenericBinding("Signals", &directorObject);
        director->tierRevealDirector = &player;
    }

    int Count(CityDisplay::FrontierType type) const {
        int count = 0;
        for (const auto& entry : display->DisplayedFrontiers()) count += entry.type == type;
        return count;
    }

    // The names of the markers standing, in the order of the city's cells.
    std::vector<std::string> Markers() const {
        std::vector<std::string> names;
        for (const auto& cellDisplay : display->CityCellsDisplay())
            if (const GameObject* marker = cellDisplay.displayedObject.get())
                names.push_back(marker->name() + "@" + std::to_string(cellDisplay.cell->Coordinate().x) +
                                "," + std::to_string(cellDisplay.cell->Coordinate().y));
        return names;
    }

    static std::string Number(const GameObject* piece) {
        const auto* text = piece ? piece->GetComponentInChildren<Engine::UIText>(true) : nullptr;
        return text ? text->text : "none";
    }

    GameObject* upgradeMarker = nullptr;
    GameObject* technologyMarker = nullptr;
    GameObject* fence = nullptr;
    GameObject* tierFence = nullptr;
    GameObject* signA = nullptr;
    GameObject* signB = nullptr;
    GameObject* lockIcon = nullptr;
    GameObject* crossroad = nullptr;
    GameObject* minion = nullptr;
    CityDisplay* display = nullptr;
    std::unique_ptr<Engine::SignalAsset> fenceSignal, cellsSignal;
    std::unique_ptr<Engine::TimelineAsset> reveal;
};

}  // namespace CityTesting
