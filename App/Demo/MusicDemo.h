#pragma once
// The music part of the demo: the level music's track changes and cross-fades as the region walker moves,
// and the battle music over it while the battle manager runs two battles back to back.
namespace Quorvel::Audio {
class MusicAsset;
}

namespace Demo {

// A silent loop for a music without clips: the engine decodes no sound files.
void GiveSilentLoop(Quorvel::Audio::MusicAsset* asset);

// Prints every music change from now on, frame by frame.
void WatchMusic();
// A patrol joins the combat and leaves it twice, the second time within the battle music's stopping delay,
// and the demo plays on until the region music is back.
void DriveBattleMusic(float frameTime);

}  // namespace Demo
