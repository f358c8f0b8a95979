/*
 * Adds caged minions to the chest's opening: they cheer as it opens and are destroyed when its
 * sequence ends. The base class's isOpening flag ties the steps together, and loading an opened
 * cage goes straight to the release.
 */
#include "Game/City/MinionCage.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/World/Director.h"

ENGINE_REGISTER_TYPE(MinionCage, Chest, "MinionCage")

void MinionCage::PlayOpenAnimation(bool fromLoad) {
    Chest::PlayOpenAnimation(fromLoad);
    // Checked after the base call, so minions cheer only while an opening is in progress.
    if (!isOpening) return;
    for (const Engine::Ref<Engine::GameObject>& minion : cagedMinions) {
        Engine::GameObject* caged = minion.get();
        Engine::Animator* body = caged ? caged->GetComponentInChildren<Engine::Animator>(true) : nullptr;
        if (!body) continue;
        const int cheer = Engine::Random::Range(0, static_cast<int>(MinionCheerTriggers.size()));
        body->SetTrigger(MinionCheerTriggers[static_cast<std::size_t>(cheer)]);
    }
}

void MinionCage::LaunchTimeline() {
    Director* sequences = director.get();
    // Cameras are aimed at this cage before the sequence starts.
    if (sequences) Director::AimCameras(sequences->MinionCageCameraHelper(), transform().position());
    PlaySequence(sequences ? sequences->MinionCageDirector() : nullptr);
}

void MinionCage::OpenTimelineFinished() {
    // Lets each opening finish once; OnOpened listeners run while the minions still exist.
    if (!isOpening) return;
    OnOpened.Raise();
    isOpening = false;
    ReleaseMinions();
    // A cage gives nothing that would report back: saves resume with the end of its sequence.
    ResumeSaves();
}

void MinionCage::Load(Quorvel::Save::PersistentData& data) {
    Chest::Load(data);
    // The minions of an already opened cage must not reappear after loading.
    if (opened) ReleaseMinions();
}

void MinionCage::ReleaseMinions() {
    for (const Engine::Ref<Engine::GameObject>& minion : cagedMinions)
        if (Engine::GameObject* caged = minion.get()) Engine::Destroy(caged);
}
