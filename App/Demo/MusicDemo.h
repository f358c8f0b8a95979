#pragma once
// The music part of the demo: the level music's track changes and cross-fades as the region walker moves,
// and the battle music over it while two battles run back to back.
namespace Quorvel::Audio {
class MusicAsset;
}

namespace Demo {

// A silent loop for a music without clips: the engine decodes no sound files.
void GiveSilentLoop(Quorvel::Audio::MusicAsset* asset);

// Prints every music change from now on, frame by frame.
void WatchMusic();
// Starts a battle, ends it, starts another within the battle music's stopping delay, ends it, and plays
// on until the region music is back.
void DriveBattleMusic(float frameTime);

}  // namespace Demo
