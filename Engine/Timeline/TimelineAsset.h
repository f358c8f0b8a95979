#pragma once
// A timeline as data: a duration and tracks. Each track is bound by its name to a scene object when a
// director plays it: signal tracks raise signals at their markers' times, activation tracks keep the bound
// object active during their clips, animation tracks play an animator state when a clip starts, and camera
// tracks make the bound virtual camera live during their clips.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Timeline/SignalAsset.h"

namespace Engine {

enum class TimelineTrackKind { Signal = 0, Activation = 1, Animation = 2, Camera = 3 };
BOOST_DESCRIBE_ENUM(TimelineTrackKind, Signal, Activation, Animation, Camera)

struct TimelineClip {
    double start = 0.0;
    double duration = 1.0;
    // Animation tracks: the animator state played when the clip starts, on this layer (-1: the first that has
    // it).
    std::string state;
    int layer = -1;

    double end() const { return start + duration; }

    BOOST_DESCRIBE_CLASS(TimelineClip, (), (start, duration, state, layer), (), ())
};

struct SignalMarker {
    double time = 0.0;
    Ref<SignalAsset> signal;

    BOOST_DESCRIBE_CLASS(SignalMarker, (), (time, signal), (), ())
};

struct TimelineTrack {
    std::string name;
    TimelineTrackKind kind = TimelineTrackKind::Signal;
    bool muted = false;
    std::vector<TimelineClip> clips;    // activation, animation and camera tracks
    std::vector<SignalMarker> markers;  // signal tracks

    BOOST_DESCRIBE_CLASS(TimelineTrack, (), (name, kind, muted, clips, markers), (), ())
};

class TimelineAsset : public Object {
public:
    TimelineAsset() = default;
    explicit TimelineAsset(std::string name) : Object(std::move(name)) {}

    TimelineTrack& AddTrack(std::string trackName, TimelineTrackKind kind);
    // -1 when no track has that name.
    int FindTrack(std::string_view trackName) const;

    double duration = 0.0;  // seconds
    std::vector<TimelineTrack> tracks;

    BOOST_DESCRIBE_CLASS(TimelineAsset, (Object), (duration, tracks), (), ())
};

}  // namespace Engine
