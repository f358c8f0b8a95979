#pragma once
// Plays a timeline asset on the scaled or the unscaled clock. Each frame, after the animators, a playing
// director advances its time, applies its tracks at the new time (activation, animation and camera clips),
// then raises every signal marker crossed since the last frame in time order, once, on the signal receivers
// of the object bound to the marker's track. At the end it holds the last time, loops, or stops.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Timeline/TimelineAsset.h"

namespace Engine {

class Animator;
class GameObject;
class VirtualCamera;

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
BOOST_DESCRIBE_ENUM(DirectorWrapMode, Hold, Loop, None)

enum class DirectorUpdateMode { GameTime = 1, UnscaledGameTime = 2 };
BOOST_DESCRIBE_ENUM(DirectorUpdateMode, GameTime, UnscaledGameTime)

enum class PlayState { Paused = 0, Playing = 1 };

// What a track of the timeline drives: a scene object, or a component whose object is meant.
struct TimelineBinding {
    std::string track;
    Ref<Object> target;

    BOOST_DESCRIBE_CLASS(TimelineBinding, (), (track, target), (), ())
};

class PlayableDirector : public Behaviour {
public:
    Event<PlayableDirector&> played;
    Event<PlayableDirector&> paused;
    Event<PlayableDirector&> stopped;

    // Authored.
    Ref<TimelineAsset> playableAsset;
    bool playOnAwake = true;
    DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
    DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
    double initialTime = 0.0;
    std::vector<TimelineBinding> bindings;

    // From the start when stopped; continues when paused; nothing when already playing.
    void Play();
    void Play(TimelineAsset& asset);
    void Pause();
    void Resume();
    // Ends the playback: activation tracks give their objects back their state from before, camera clips
    // release their cameras, and the time returns to the initial time.
    void Stop();

    double time() const { return currentTime; }
    // Jumps without raising the markers in between; markers at the new time still fire.
    void SetTime(double value);
    double duration() const;
    PlayState state() const { return playing ? PlayState::Playing : PlayState::Paused; }

    void SetGenericBinding(std::string_view track, Object* target);
    Object* GetGenericBinding(std::string_view track) const;

    // One step with the frame time of its clock; the frame calls it after the animators.
    void Advance(double deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct TrackState {
        Ref<GameObject> object;
        Ref<Animator> animator;
        Ref<VirtualCamera> camera;
        bool activeBefore = false;
        int clip = -1;  // the clip the time was in at the last evaluation
    };
    struct MarkerEntry {
        double time;
        int track;
        int marker;
    };

    void Build();
    // Ends the playback state; restoring gives activation-tracked objects their state from before.
    void Teardown(bool restoreObjects);
    void Evaluate(double at);
    // Raises markers in (from, to] ([from, to] with includeFrom). False when a reaction stopped, paused or
    // restarted this director or destroyed it; the markers left then wait for the next step.
    bool RaiseMarkers(double from, double to, bool includeFrom);
    void Raise(const MarkerEntry& entry);
    GameObject* BoundObject(std::string_view track) const;
    void WarnOnce(const std::string& message);

    bool graphActive = false;
    bool playing = false;
    double currentTime = 0.0;
    double markerFrom = 0.0;
    bool markerFromIncluded = true;
    uint32_t playGeneration = 0;
    Ref<TimelineAsset> builtFor;
    std::vector<TrackState> trackStates;
    std::vector<MarkerEntry> markers;  // every marker of every signal track, in time order
    std::unordered_set<std::string> warned;
    int systemSlot = -1;

    friend class AnimationSystem;

    BOOST_DESCRIBE_CLASS(PlayableDirector, (Behaviour),
                         (playableAsset, playOnAwake, extrapolationMode, timeUpdateMode, initialTime,
                          bindings),
                         (), ())
};

}  // namespace Engine
