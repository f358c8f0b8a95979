/*
 * Start picks the first clip and Update polls the source, moving on when it falls silent or the
 * key is pressed. Both paths set currentIndex and then go through PlayCurrent, which does the
 * actual playing.
 */
#include "Game/Scenario/MusicPlaylist.h"

#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Input/Input.h"

ENGINE_REGISTER_TYPE(MusicPlaylist, Engine::Behaviour, "MusicPlaylist")

void MusicPlaylist::Start() {
    musicSource = gameObject().GetComponent<Engine::AudioSource>();
    if (musicClips.empty()) return;
    const int count = static_cast<int>(musicClips.size());
    currentIndex = randomStart ? Engine::Random::Range(0, count) : 0;
    PlayCurrent();
}

void MusicPlaylist::Update() {
    Engine::AudioSource* source = musicSource.get();
    if (!source || musicClips.empty()) return;
    // The end of a clip is noticed by polling, so the next one starts on the first update that
    // finds the source silent.
    if (!source->isPlaying()) PlayNewMusic();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::P)) PlayNewMusic();
}

void MusicPlaylist::PlayNewMusic() {
    if (musicClips.empty()) return;
    const int count = static_cast<int>(musicClips.size());
    // In order, the index wraps: with 3 clips, 2 gives (2 + 1) % 3 = 0. A random draw covers the
    // whole list, so the same clip may come up twice running.
    currentIndex = randomSequence ? Engine::Random::Range(0, count) : (currentIndex + 1) % count;
    PlayCurrent();
}

void MusicPlaylist::PlayCurrent() {
    Engine::AudioSource* source = musicSource.get();
    if (!source || currentIndex < 0 || currentIndex >= static_cast<int>(musicClips.size())) return;
    Engine::AudioClip* clip = musicClips[static_cast<size_t>(currentIndex)].get();
    source->clip = clip;
    source->Play();
    Engine::Console::Log("Now playing " + (clip ? clip->name() : std::string("None")));
}
