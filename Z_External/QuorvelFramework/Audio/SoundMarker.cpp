/*
 * Turns a marker's sample position into seconds: position 66150 at 44100 samples per second gives
 * 1.5, which ToString writes as "1.500 s".
 */
#include "Z_External/QuorvelFramework/Audio/SoundMarker.h"

#include "Engine/Core/Text.h"

namespace Quorvel::Audio {

float SoundMarker::PositionInTime() const {
    if (soundFrequency <= 0) return 0.f;
    // Divides in double, since a float cannot hold large sample counts exactly.
    return static_cast<float>(static_cast<double>(position) / static_cast<double>(soundFrequency));
}

std::string SoundMarker::ToString() const {
    return name + " : " + Engine::Text::Format(PositionInTime(), "0.000") + " s";
}

}  // namespace Quorvel::Audio
