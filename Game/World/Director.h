#pragma once
// Holds the level's cinematic sequences and turns their timeline signals into events that gameplay
// objects listen to. Every listener hears every signal of its kind; one that cares only about its own
// sequence (a chest, a door) checks that itself. Gameplay objects find the first director in the scene
// and start the sequence they need; a sequence that is not authored reads as none.
#include <string>

#include <boost/describe.hpp>

#include <vector>
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"

#include "Engine/Timeline/PlayableDirector.h"
#include "Game/Interface/KeyRevealDisplay.h"
#include "Game/Interface/TechnologyRevealDisplay.h"
#include "Game/Interface/VirtualCameraHelper.h"

class Director : public Engine::Behaviour {
public:
    using DirectorEvent = Engine::Event<>;

    DirectorEvent OnChestOpenTimelineFinished;
    DirectorEvent OnPlayChestAnim;
    DirectorEvent OnGiveChestContent;
    DirectorEvent OnDoorOpenTimelineFinished;
    DirectorEvent OnPlayDoorAnim;
    DirectorEvent OnCageOpenTimelineFinished;
    DirectorEvent OnPlayOpenCageAnim;
    DirectorEvent OnConstructionTimelineStarted;
    DirectorEvent OnConstructionTimelineFinished;
    DirectorEvent OnBuildTierFence;
    DirectorEvent OnBuildNextTierDashline;     // no sequence signals it
    DirectorEvent OnClearOldTierFence;         // no sequence signals it
    DirectorEvent OnClearOldNextTierDashLine;  // no sequence signals it
    DirectorEvent OnUpdateConstructibleCells;
    // The moment of a build sequence at which the building appears.
    DirectorEvent OnConstructionHit;
    // Raised with the unlock name of a key just given, once the key reveal display shows it.
    Engine::Event<const std::string&> OnKeyReveal;

    using CameraHelpers = std::vector<Engine::Ref<VirtualCameraHelper>>;

    // Authored sequence cameras, aimed at the place of each sequence before it plays.
    CameraHelpers buildCameraHelper;
    CameraHelpers chestRevealCameraHelper;
    CameraHelpers chestOpeningCameraHelper;
    CameraHelpers doorRevealCameraHelper;
    CameraHelpers doorOpeningCameraHelpers;
    CameraHelpers tierRevealCameraHelerpers;
    CameraHelpers minionCageCameraHelper;

    const CameraHelpers& BuildCameraHelper() const { return buildCameraHelper; }
    const CameraHelpers& ChestRevealCameraHelper() const { return chestRevealCameraHelper; }
    const CameraHelpers& ChestOpeningCameraHelper() const { return chestOpeningCameraHelper; }
    const CameraHelpers& DoorRevealCameraHelper() const { return doorRevealCameraHelper; }
    const CameraHelpers& DoorOpeningCameraHelpers() const { return doorOpeningCameraHelpers; }
    const CameraHelpers& TierRevealCameraHelpers() const { return tierRevealCameraHelerpers; }
    const CameraHelpers& MinionCageCameraHelper() const { return minionCageCameraHelper; }
    // Puts every camera of the list on the place where its sequence is about to play.
    static void AimCameras(const CameraHelpers& cameras, const Engine::Vector3& place) {
        for (const Engine::Ref<VirtualCameraHelper>& camera : cameras)
            if (camera) camera->SetCameraPostion(place);
    }

    // Authored timeline players, one per sequence.
    Engine::Ref<Engine::PlayableDirector> buildUpgradeDirector;
    Engine::Ref<Engine::PlayableDirector> buildTechnologyDirector;
    Engine::Ref<Engine::PlayableDirector> chestRevealDirector;
    Engine::Ref<Engine::PlayableDirector> chestOpeningDirector;
    Engine::Ref<Engine::PlayableDirector> chestOpeningKeyDirector;
    Engine::Ref<Engine::PlayableDirector> biomeDoorRevealDirector;
    Engine::Ref<Engine::PlayableDirector> doorOpeningDirector;
    Engine::Ref<Engine::PlayableDirector> tierRevealDirector;
    Engine::Ref<Engine::PlayableDirector> minionCageDirector;

    Engine::PlayableDirector* BuildUpgradeDirector() const { return buildUpgradeDirector.get(); }
    Engine::PlayableDirector* BuildTechnologyDirector() const { return buildTechnologyDirector.get(); }
    Engine::PlayableDirector* ChestRevealDirector() const { return chestRevealDirector.get(); }
    Engine::PlayableDirector* ChestOpeningDirector() const { return chestOpeningDirector.get(); }
    Engine::PlayableDirector* ChestOpeningKeyDirector() const { return chestOpeningKeyDirector.get(); }
    Engine::PlayableDirector* BiomeDoorRevealDirector() const { return biomeDoorRevealDirector.get(); }
    Engine::PlayableDirector* DoorOpeningDirector() const { return doorOpeningDirector.get(); }
    Engine::PlayableDirector* TierRevealDirector() const { return tierRevealDirector.get(); }
    Engine::PlayableDirector* MinionCageDirector() const { return minionCageDirector.get(); }

    // The world displays that the technology and key sequences show.
    Engine::Ref<TechnologyRevealDisplay> technologyRevealDisplay;
    Engine::Ref<KeyRevealDisplay> keyRevealDisplay;

    // Shows the key of `unlockName` on the key reveal display, when one is authored.
    void SetKeyRevealDisplay(const std::string& unlockName) {
        if (KeyRevealDisplay* display = keyRevealDisplay.get()) display->SetKeyRevealDisplay(unlockName);
        OnKeyReveal.Raise(unlockName);
    }

    // Signal methods, called by name from the sequences' signals.
    void ConstructionTimelineStarted() { OnConstructionTimelineStarted.Raise(); }
    void ConstructionTimelineFinished() { OnConstructionTimelineFinished.Raise(); }
    void ConstructionHit() { OnConstructionHit.Raise(); }
    void BuildTierFence() { OnBuildTierFence.Raise(); }
    void UpdateConstructibleCells() { OnUpdateConstructibleCells.Raise(); }
    void PlayOpenChestAnim() { OnPlayChestAnim.Raise(); }
    void GiveChestContent() { OnGiveChestContent.Raise(); }
    void ChestOpenTimelineFinished() { OnChestOpenTimelineFinished.Raise(); }
    void PlayDoorOpenAnim() { OnPlayDoorAnim.Raise(); }
    void DoorOpenTimelineFinished() { OnDoorOpenTimelineFinished.Raise(); }
    void PlayOpenCageAnim() { OnPlayOpenCageAnim.Raise(); }
    void CageOpenTimelineFinished() { OnCageOpenTimelineFinished.Raise(); }

    BOOST_DESCRIBE_CLASS(Director, (Engine::Behaviour),
                         (buildCameraHelper, chestRevealCameraHelper, chestOpeningCameraHelper,
                          doorRevealCameraHelper, doorOpeningCameraHelpers, tierRevealCameraHelerpers,
                          minionCageCameraHelper, buildUpgradeDirector, buildTechnologyDirector,
                          chestRevealDirector, chestOpeningDirector, chestOpeningKeyDirector,
                          biomeDoorRevealDirector, doorOpeningDirector, tierRevealDirector,
                          minionCageDirector, technologyRevealDisplay, keyRevealDisplay,
                          ConstructionTimelineStarted, ConstructionTimelineFinished, ConstructionHit,
                          BuildTierFence, UpdateConstructibleCells, PlayOpenChestAnim, GiveChestContent,
                          ChestOpenTimelineFinished, PlayDoorOpenAnim, DoorOpenTimelineFinished,
                          PlayOpenCageAnim, CageOpenTimelineFinished),
                         (), ())
};
