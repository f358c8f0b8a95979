/*
 * Turns a timeline asset into per-track state once, then samples that state at each step. Play
 * calls Build, which resolves the bindings and gathers the signal markers into one sorted list,
 * and applies the initial time; Advance then moves the time, has Evaluate apply the clips and
 * RaiseMarkers send the signals, until Teardown clears it all. Activations, signals and events can
 * run code that stops, restarts or destroys the director midway, so the stepping code checks a Ref
 * to itself and playGeneration, which changes on each start and teardown, before it goes on.
 */
#include "Engine/Timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Timeline/SignalReceiver.h"

ENGINE_REGISTER_TYPE(Engine::PlayableDirector, Engine::Behaviour, "Engine.PlayableDirector")

namespace Engine {
namespace {

// Wraps beyond this many in one step are dropped: a near-zero duration must not stall the frame.
constexpr int kMaxWrapsPerStep = 64;

// Clips are half-open: of two that touch, 0 to 2 and 2 to 5, time 2 belongs to the second. If the
// timeline ends at 5, time 5 still lies in the second, because both the time and the clip reach
// the end.
bool Within(const TimelineClip& clip, double at, double timelineEnd) {
    // Holding at the very end keeps the clips that run to the end.
    return at >= clip.start && (at < clip.end() || (at >= timelineEnd && clip.end() >= timelineEnd));
}

// Where clips overlap, the one listed first in the track wins, whatever its start. -1 means the
// time falls in a gap.
int ClipAt(const TimelineTrack& track, double at, double timelineEnd) {
    for (size_t i = 0; i < track.clips.size(); ++i)
        if (Within(track.clips[i], at, timelineEnd)) return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void PlayableDirector::Awake() {
    if (playOnAwake && enabled() && playableAsset) Play();
}

void PlayableDirector::OnEnable() {
    AnimationSystem::Instance().directors.Add(*this);
}

void PlayableDirector::OnDisable() {
    AnimationSystem::Instance().directors.Remove(*this);
}

void PlayableDirector::OnDestroy() {
    // Objects around may be going too: release the cameras but leave activations alone.
    if (graphActive) Teardown(false);
}

// ---------------------------------------------------------------- bindings

void PlayableDirector::SetGenericBinding(std::string_view track, Object* target) {
    // Bindings are resolved in Build, so a change made during playback takes effect only at the
    // next start from stopped.
    for (auto& b : bindings)
        if (b.track == track) {
            b.target = target;
            return;
        }
    bindings.push_back({std::string(track), target});
}

Object* PlayableDirector::GetGenericBinding(std::string_view track) const {
    for (const auto& b : bindings)
        if (b.track == track) return b.target.get();
    return nullptr;
}

// A cast of a null target gives null, so an unbound track and a target of another type both end in
// the null return.
GameObject* PlayableDirector::BoundObject(std::string_view track) const {
    Object* target = GetGenericBinding(track);
    if (auto* object = dynamic_cast<GameObject*>(target)) return object;
    if (auto* component = dynamic_cast<Component*>(target)) return &component->gameObject();
    return nullptr;
}

// The full text is the key, so the same problem on another track or object still gets its own
// warning.
void PlayableDirector::WarnOnce(const std::string& message) {
    if (warned.insert(message).second) Console::LogWarning(message, this);
}

// ---------------------------------------------------------------- playback control

double PlayableDirector::duration() const {
    const TimelineAsset* asset = playableAsset.get();
    return asset ? asset->duration : 0.0;
}

void PlayableDirector::Play(TimelineAsset& asset) {
    if (graphActive && builtFor.get() != &asset) Stop();
    playableAsset = &asset;
    Play();
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Console::LogError("PlayableDirector on '" + gameObject().name() + "' has no timeline asset to play",
                          this);
        return;
    }
    // playableAsset is public and may have been swapped during playback. The state built for the
    // old asset is indexed by its tracks, so it must be torn down before building anew.
    if (graphActive && !(builtFor == playableAsset)) Stop();
    if (graphActive) {
        Resume();
        return;
    }
    Build();
    graphActive = true;
    playing = true;
    ++playGeneration;
    currentTime = initialTime;
    // Markers at the initial time do not fire here: the interval is left starting at that time,
    // inclusive, and the first Advance raises them.
    markerFrom = initialTime;
    markerFromIncluded = true;
    const uint32_t generation = playGeneration;
    Ref<PlayableDirector> alive(this);
    Evaluate(currentTime);
    // Applying the first clips may already have stopped, restarted or destroyed this director; the
    // event is then not raised for a playback that is over.
    if (alive && generation == playGeneration) played.Raise(*this);
}

void PlayableDirector::Pause() {
    // The graph stays built, so activations and camera overrides remain applied while paused and
    // Resume goes on from the same time.
    if (!graphActive || !playing) return;
    playing = false;
    paused.Raise(*this);
}

void PlayableDirector::Resume() {
    if (!graphActive || playing) return;
    playing = true;
    played.Raise(*this);
}

void PlayableDirector::Stop() {
    if (!graphActive) return;
    Teardown(true);
    currentTime = initialTime;
    // Raised last, once the state is fully cleared, so a listener can call Play and start afresh.
    stopped.Raise(*this);
}

void PlayableDirector::SetTime(double value) {
    // Tracks are not applied here but at the next Advance, so a jump while paused shows only after
    // resuming. A time set while stopped is lost, since Play goes back to the initial time.
    currentTime = value;
    markerFrom = value;
    markerFromIncluded = true;
}

void PlayableDirector::Build() {
    const TimelineAsset& asset = *playableAsset;
    builtFor = playableAsset;
    // One entry for each asset track, in the same order, as the other methods use one index for
    // both. Tracks skipped below keep a null object, which Evaluate passes over.
    trackStates.assign(asset.tracks.size(), {});
    markers.clear();
    for (size_t i = 0; i < asset.tracks.size(); ++i) {
        const TimelineTrack& track = asset.tracks[i];
        TrackState& state = trackStates[i];
        if (track.muted || (track.clips.empty() && track.markers.empty())) continue;
        GameObject* object = BoundObject(track.name);
        if (!object) {
            WarnOnce("PlayableDirector on '" + gameObject().name() + "': track '" + track.name +
                     "' of timeline '" + asset.name() + "' is bound to no object and does nothing");
            continue;
        }
        state.object = object;
        // Remembered before the first Evaluate can change it; Teardown puts this value back.
        state.activeBefore = object->activeSelf();
        if (track.kind == TimelineTrackKind::Animation) {
            state.animator = object->GetComponent<Animator>();
            if (!state.animator)
                WarnOnce("PlayableDirector on '" + gameObject().name() + "': animation track '" + track.name +
                         "' is bound to '" + object->name() + "', which has no Animator");
        } else if (track.kind == TimelineTrackKind::Camera) {
            state.camera = object->GetComponent<VirtualCamera>();
            if (!state.camera)
                WarnOnce("PlayableDirector on '" + gameObject().name() + "': camera track '" + track.name +
                         "' is bound to '" + object->name() + "', which has no VirtualCamera");
        } else if (track.kind == TimelineTrackKind::Signal) {
            for (size_t m = 0; m < track.markers.size(); ++m)
                markers.push_back({track.markers[m].time, static_cast<int>(i), static_cast<int>(m)});
        }
    }
    // The sort is stable, so markers at equal times keep the order they were gathered in: by
    // track, then by place within the track.
    std::stable_sort(markers.begin(), markers.end(),
                     [](const MarkerEntry& a, const MarkerEntry& b) { return a.time < b.time; });
}

void PlayableDirector::Teardown(bool restoreObjects) {
    const TimelineAsset* asset = builtFor.get();
    for (size_t i = 0; i < trackStates.size(); ++i) {
        TrackState& state = trackStates[i];
        const TimelineTrackKind kind = asset ? asset->tracks[i].kind : TimelineTrackKind::Signal;
        if (state.clip >= 0 && kind == TimelineTrackKind::Camera)
            if (VirtualCamera* camera = state.camera.get()) camera->RemoveTimelineOverride();
        if (restoreObjects && kind == TimelineTrackKind::Activation)
            if (GameObject* object = state.object.get(); object && object->activeSelf() != state.activeBefore)
                object->SetActive(state.activeBefore);
    }
    trackStates.clear();
    markers.clear();
    builtFor = nullptr;
    graphActive = false;
    playing = false;
    // Tells any Evaluate or RaiseMarkers still on the call stack that the states and markers it
    // was walking are gone.
    ++playGeneration;
}

// ---------------------------------------------------------------- stepping

void PlayableDirector::Advance(double deltaTime) {
    if (!graphActive || !playing) return;
    if (!builtFor) {
        Stop();  // the asset went away
        return;
    }
    Ref<PlayableDirector> alive(this);
    const uint32_t generation = playGeneration;
    // alive is tested first, because the other two read members of a director that may no longer
    // exist.
    auto interrupted = [&] { return !alive || generation != playGeneration || !playing; };
    const double end = duration();
    double next = currentTime + deltaTime;

    switch (extrapolationMode) {
        case DirectorWrapMode::Hold:
            // The director stays playing at the end. With duration 5, later steps again give 5,
            // and the marker interval from 5 to 5 without its start is empty, so nothing fires
            // twice.
            next = std::min(next, end);
            break;
        case DirectorWrapMode::None:
            // The last frame is applied and the remaining markers raised before stopping. An asset
            // of duration 0 gets here on its first step.
            if (next < end) break;
            currentTime = end;
            Evaluate(end);
            if (interrupted() || !RaiseMarkers(markerFrom, end, markerFromIncluded)) return;
            Stop();
            return;
        case DirectorWrapMode::Loop:
            // Each pass finishes one loop before the next begins. With duration 2, time 1.5 and a
            // step of 1, next is 2.5: markers after 1.5 up to 2 fire, next becomes 0.5, and the
            // markers from 0 to 0.5 fire at the end of the step.
            for (int wraps = 0; end > 0.0 && next >= end;) {
                if (!RaiseMarkers(markerFrom, end, markerFromIncluded)) return;
                next -= end;
                markerFrom = 0.0;
                markerFromIncluded = true;
                // Camera tracks keep their clip index because their override is still in place;
                // resetting it would make Evaluate add a second one.
                for (TrackState& state : trackStates)
                    if (!state.camera) state.clip = -1;  // animation clips start again in the next loop
                if (++wraps >= kMaxWrapsPerStep) next = std::fmod(next, end);
            }
            // With no duration the time is pinned to 0: markers there fire on the first step and
            // not again.
            if (end <= 0.0) next = 0.0;
            break;
    }
    currentTime = next;
    Evaluate(next);
    // If applying the clips paused the director, markerFrom has not moved, so the crossed markers
    // wait for the step after it resumes.
    if (interrupted()) return;
    RaiseMarkers(markerFrom, next, markerFromIncluded);
}

void PlayableDirector::Evaluate(double at) {
    const TimelineAsset* asset = builtFor.get();
    if (!asset) return;
    Ref<PlayableDirector> alive(this);
    const uint32_t generation = playGeneration;
    const double end = asset->duration;
    for (size_t i = 0; i < trackStates.size() && alive && generation == playGeneration; ++i) {
        const TimelineTrack& track = asset->tracks[i];
        TrackState& state = trackStates[i];
        if (!state.object) continue;
        const int clip = ClipAt(track, at, end);
        const int previous = state.clip;
        // Stored before the calls below, which may re-enter or tear down this director and leave
        // the state reference dangling.
        state.clip = clip;
        switch (track.kind) {
            case TimelineTrackKind::Activation:
                if (GameObject* object = state.object.get(); object->activeSelf() != (clip >= 0))
                    object->SetActive(clip >= 0);
                break;
            case TimelineTrackKind::Animation:
                // Plays only on entering a different clip; a call at every step would keep sending
                // the state back to its start. Leaving a clip for a gap does nothing to the
                // animator.
                if (clip >= 0 && clip != previous)
                    if (Animator* animator = state.animator.get()) {
                        const TimelineClip& c = track.clips[static_cast<size_t>(clip)];
                        animator->Play(c.state, c.layer, 0.f);
                    }
                break;
            case TimelineTrackKind::Camera:
                // Acts only when going between a gap and a clip, so adds and removes stay paired.
                // Passing straight from clip 0 to clip 1 keeps the one override.
                if (VirtualCamera* camera = state.camera.get(); camera && (clip >= 0) != (previous >= 0)) {
                    if (clip >= 0)
                        camera->AddTimelineOverride();
                    else
                        camera->RemoveTimelineOverride();
                }
                break;
            case TimelineTrackKind::Signal:
                break;
        }
    }
}

bool PlayableDirector::RaiseMarkers(double from, double to, bool includeFrom) {
    Ref<PlayableDirector> alive(this);
    const uint32_t generation = playGeneration;
    // With markers at 1, 2, 2 and 3 and a start of 2, including it begins at the first 2, and
    // excluding it begins at 3.
    auto first = includeFrom ? std::lower_bound(markers.begin(), markers.end(), from,
                                                [](const MarkerEntry& m, double t) { return m.time < t; })
                             : std::upper_bound(markers.begin(), markers.end(), from,
                                                [](double t, const MarkerEntry& m) { return t < m.time; });
    for (size_t i = static_cast<size_t>(first - markers.begin()); i < markers.size() && markers[i].time <= to;
         ++i) {
        // A copy, because the reaction may stop or restart the director and so clear or rebuild
        // the list.
        const MarkerEntry entry = markers[i];
        Raise(entry);
        // Leaves markerFrom alone: the director is gone, or a newer Play has set its own start.
        if (!alive || generation != playGeneration) return false;
        if (!playing) {
            // Paused by a reaction: the markers after this one fire once it resumes.
            markerFrom = entry.time;
            markerFromIncluded = false;
            return false;
        }
    }
    markerFrom = to;
    markerFromIncluded = false;
    return true;
}

void PlayableDirector::Raise(const MarkerEntry& entry) {
    const TimelineAsset* asset = builtFor.get();
    GameObject* object = trackStates[static_cast<size_t>(entry.track)].object.get();
    if (!asset || !object) return;
    const SignalMarker& marker =
        asset->tracks[static_cast<size_t>(entry.track)].markers[static_cast<size_t>(entry.marker)];
    const SignalAsset* signal = marker.signal.get();
    if (!signal) {
        WarnOnce("PlayableDirector on '" + gameObject().name() + "': a marker of track '" +
                 asset->tracks[static_cast<size_t>(entry.track)].name + "' raises no signal asset");
        return;
    }
    bool reacted = false;
    // The loop does not end at the first reaction, so each enabled receiver on the object gets the
    // signal.
    for (SignalReceiver* receiver : object->GetComponents<SignalReceiver>())
        if (receiver->isActiveAndEnabled() && receiver->OnNotify(*signal)) reacted = true;
    if (!reacted)
        WarnOnce("PlayableDirector on '" + gameObject().name() + "': signal '" + signal->name() +
                 "' reached '" + object->name() + "', where no enabled signal receiver reacts to it");
}

}  // namespace Engine
