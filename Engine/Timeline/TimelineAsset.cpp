/*
 * Adds tracks to a timeline and looks them up by name.
 */
#include "Engine/Timeline/TimelineAsset.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Engine::TimelineAsset, Engine::Object, "Engine.TimelineAsset")

namespace Engine {

// The reference points into `tracks`, so adding another track may invalidate it.
TimelineTrack& TimelineAsset::AddTrack(std::string trackName, TimelineTrackKind kind) {
    TimelineTrack& track = tracks.emplace_back();
    track.name = std::move(trackName);
    track.kind = kind;
    return track;
}

// With duplicate names the first track added wins.
int TimelineAsset::FindTrack(std::string_view trackName) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].name == trackName) return static_cast<int>(i);
    return -1;
}

}  // namespace Engine
