#pragma once
// A named time position in a sound, such as a cue point read from a WAVE file.
#include <cstdint>
#include <string>

#include <boost/describe/class.hpp>

namespace Quorvel::Audio {

struct SoundMarker {
    std::uint32_t id = 0xFFFFFFFFu;
    std::int64_t position = 0;  // in samples
    std::string name = "Unknown";
    std::int64_t soundFrequency = 0;  // samples per second

    // Seconds; 0 for a marker that knows no sample rate.
    float PositionInTime() const;
    // "name : 1.000 s"
    std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(SoundMarker, (), (id, position, name, soundFrequency))

}  // namespace Quorvel::Audio
