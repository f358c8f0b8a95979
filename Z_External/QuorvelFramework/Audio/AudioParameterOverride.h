#pragma once
// Per-call changes to a sound event's volume, pitch, loop flag or delay; the last of a type wins.
#include <variant>
#include <vector>

namespace Quorvel::Audio {

class AudioParameterOverride final {
public:
    enum class Type { Volume = 0, Pitch = 1, Loop = 2, Delay = 3 };
    // A float for Volume, Pitch and Delay, a bool for Loop.
    using Value = std::variant<float, bool>;

    AudioParameterOverride(Type type, Value value) : type(type), value(value) {}

    Type type;
    Value value;
};

using AudioParameterOverrides = std::vector<AudioParameterOverride>;

struct AudioParameter {
    static AudioParameterOverride Volume(float value) {
        return {AudioParameterOverride::Type::Volume, value};
    }
    static AudioParameterOverride Pitch(float value) { return {AudioParameterOverride::Type::Pitch, value}; }
    static AudioParameterOverride Loop(bool value) { return {AudioParameterOverride::Type::Loop, value}; }
    static AudioParameterOverride Delay(float value) { return {AudioParameterOverride::Type::Delay, value}; }
};

}  // namespace Quorvel::Audio
