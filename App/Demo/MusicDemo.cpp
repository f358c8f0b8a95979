/*
 * Prints the level music's changes as text and stages two short battles to provoke them.
 * WatchMusic first gives silent clips to the musics it finds, then adds a MusicWatcher that
 * compares the two players of LevelMusicManager with what it remembered from the previous frame.
 * DriveBattleMusic then registers a one-bandit battle and advances the game itself through Play
 * and Tick, so the watcher's lines appear between the battle lines. WatchMusic has to run before
 * DriveBattleMusic for those music lines to be printed.
 */
#include "App/Demo/MusicDemo.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "App/Demo/DemoFrame.h"
#include "App/Demo/DemoText.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Resources/Resources.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/OpponentGroupController.h"
#include "Game/Scenario/BigBattleMusicManager.h"
#include "Game/Scenario/LevelMusicManager.h"
#include "Game/World/LevelRegion.h"

namespace Demo {
namespace {

using Quorvel::Audio::MusicAssetPlayer;

std::string AssetName(const MusicAssetPlayer* player) {
    return player && player->Asset() ? player->Asset()->name() : "silence";
}

// Reports the manager's player swaps, the start of each fade-in and the end of each cross-fade.
class MusicWatcher : public Engine::Behaviour {
protected:
    // Reports at most one line per frame, because the four cases exclude each other. A cross-fade
    // normally takes three: the swap, the frame the new music starts playing, and the frame both
    // volumes arrive. A music that was already playing at the swap skips the middle one, since
    // wasPlaying is then true.
    void LateUpdate() override {
        LevelMusicManager* music = LevelMusicManager::IsValid() ? LevelMusicManager::Instance() : nullptr;
        if (!music) return;
        const MusicAssetPlayer* current = music->CurrentPlayer();
        const MusicAssetPlayer* other = music->OtherPlayer();
        if (!current || !other) return;
        const bool playing = current->IsPlaying();
        // The asset is compared as well as the index, so a new music on the same player still
        // counts as a swap.
        const bool swapped = music->CurrentPlayerIndex() != index || current->Asset() != asset;
        // With the other player silent there is nothing to fade from, so the change is settled at
        // once and no fade lines follow.
        if (swapped && playing && !other->IsPlaying()) {
            std::printf("  music: %s starts on player %d at full volume %s\n", AssetName(current).c_str(),
                        music->CurrentPlayerIndex(), When().c_str());
            settled = true;
        } else if (swapped) {
            // A music still running silently on that player resumes where it had got to.
            std::printf("  music: cross-fade to %s on player %d%s, %s fading out (%s) %s\n",
                        AssetName(current).c_str(), music->CurrentPlayerIndex(),
                        playing ? " (resumed in place)" : "", AssetName(other).c_str(),
                        music->OverrideMusicFlag() ? "override" : "region", When().c_str());
            settled = false;
        } else if (!settled && playing && !wasPlaying) {
            std::printf("  music: %s fades in, %s at volume %s %s\n", AssetName(current).c_str(),
                        AssetName(other).c_str(), Engine::Text::Format(other->Volume(), "F2").c_str(),
                        When().c_str());
        } else if (!settled && current->Volume() == music->volume && other->Volume() == 0.f) {
            // The volumes are compared exactly, so this waits for the frame on which the fade has
            // landed on music->volume and on 0. Setting settled keeps the line from repeating on
            // later frames.
            std::printf("  music: %s at full volume, %s silent %s\n", AssetName(current).c_str(),
                        AssetName(other).c_str(), When().c_str());
            settled = true;
        }
        // Stored after the comparisons, since the cases above need the previous frame's values.
        // The early returns skip this, so a frame without a manager or players leaves the memory
        // untouched.
        index = music->CurrentPlayerIndex();
        asset = current->Asset();
        wasPlaying = playing;
    }

private:
    int index = 0;
    // Null at first, so the first asset seen counts as a swap even on player 0.
    const Quorvel::Audio::MusicAsset* asset = nullptr;
    bool wasPlaying = false;
    bool settled = true;
};

void Play(float seconds, float frameTime) {
    // Rounded, not cut off: 1 s at 0.02 s a frame must give 50 frames even if the float division
    // lands just under 50.
    const int frames = static_cast<int>(std::lround(seconds / frameTime));
    for (int frame = 0; frame < frames; ++frame) Tick(frameTime);
}

}  // namespace

// The engine reads no sound files yet: each music of the level gets a silent minute-long loop.
void GiveSilentLoop(Quorvel::Audio::MusicAsset* asset) {
    // Accepts null, so regions without music can be passed straight in. An asset shared by two
    // regions gets its loop on the first call and is left alone on the second.
    if (!asset || !asset->clips.empty()) return;
    // 6000 samples at 100 per second make the 60 seconds.
    auto& clip = Engine::Resources::Register<Engine::AudioClip>(
        "Demo/Music/" + asset->name(), Engine::AudioClip::Create(asset->name() + "Loop", 6000, 1, 100));
    asset->clips.push_back({Quorvel::Audio::MusicAsset::ClipType::Loop, &clip});
}

void WatchMusic() {
    if (const LevelRegion* regions = Engine::FindObjectOfType<LevelRegion>())
        for (const RegionData& region : regions->Regions()) GiveSilentLoop(region.RegionMusic());
    if (BigBattleMusicManager* battles = Engine::FindObjectOfType<BigBattleMusicManager>())
        GiveSilentLoop(battles->battleMusic.get());
    Engine::GameObject::Create("MusicWatcher").AddComponent<MusicWatcher>();
}

void DriveBattleMusic(float frameTime) {
    BigBattleMusicManager* music = Engine::FindObjectOfType<BigBattleMusicManager>();
    BattleManager* battles = music ? music->Battles() : nullptr;
    CombatManager* combats = Engine::FindObjectOfType<CombatManager>();
    if (!battles || !combats) {
        std::printf("  no battle music, battle manager or combat manager in the scene\n");
        return;
    }
    // A patrol of one bandit fights twice; the second fight starts within the first one's stopping delay.
    Engine::GameObject& root = Engine::GameObject::Create("Patrol");
    // Kept inactive until the guard's settings and the group's members are filled in, so the
    // components do not start up half configured.
    root.SetActive(false);
    Engine::GameObject& bandit = Engine::GameObject::Create("PatrolBandit", &root.transform());
    bandit.transform().SetPosition({60.f, 0.f, 60.f});
    bandit.AddComponent<Engine::CapsuleCollider>();
    bandit.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    auto& guard = bandit.AddComponent<OpponentCharacter>();
    guard.characterSettings =
        Engine::Resources::Load<OpponentCharacterSettings>("World/Battle/BanditSettings");
    guard.uniqueStringID = "PatrolBandit";
    guard.respawnType = OpponentCharacter::RespawnType::Never;
    auto& group =
        Engine::GameObject::Create("PatrolGroup", &root.transform()).AddComponent<OpponentGroupController>();
    group.groupMembers = {&guard};
    root.SetActive(true);
    Battle patrol;
    patrol.groupController = &group;
    battles->battles.push_back(patrol);
    const auto started =
        battles->OnBattleStart.Add([](Battle&) { std::printf("  battle started %s\n", When().c_str()); });
    const auto ended =
        battles->OnBattleEnd.Add([](Battle&) { std::printf("  battle ended %s\n", When().c_str()); });
    struct Fight {
        float length;
        float after;
    };
    // The pairs are seconds of fighting and of quiet: 3 + 1, then 2 + 5, or 550 frames in all at
    // 0.02 s. The one-second gap is the short one; the five seconds leave time for the region
    // music to return.
    for (const Fight fight : {Fight{3.f, 1.f}, Fight{2.f, 5.f}}) {
        combats->AddCombatant(guard);
        Play(fight.length, frameTime);
        combats->RemoveCombatant(guard);  // the bandit breaks off: the combat, and so the battle, ends
        Play(fight.after, frameTime);
    }
    battles->OnBattleStart.Remove(started);
    battles->OnBattleEnd.Remove(ended);
    // Removes the last entry, which relies on nothing else having been appended since the patrol
    // was. It comes before the destroy call because the entry points at the group under root.
    battles->battles.pop_back();
    Engine::Destroy(&root);
    Tick(frameTime);
}

}  // namespace Demo
