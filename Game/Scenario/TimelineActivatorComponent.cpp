/*
 * Ties an object's visibility to a door. Awake subscribes to the door's event and sets the object
 * active or not from the door's present state; the event later shows it, either at once or through
 * a one-frame detour that starts the timeline.
 */
#include "Game/Scenario/TimelineActivatorComponent.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Timeline/PlayableDirector.h"

ENGINE_REGISTER_TYPE(TimelineActivatorComponent, Engine::Behaviour, "TimelineActivatorComponent")

void TimelineActivatorComponent::Awake() {
    BiomeDoor* watched = door.get();
    if (!watched) return;
    if (!director) director = GetComponent<Engine::PlayableDirector>();
    if (!director) return;
    watched->OpenDoorEvent.Add(this, &TimelineActivatorComponent::Door_OpenDoorEvent);
    // Set only after subscribing, so OnDestroy does not remove a handler that was never added.
    listening = true;
    gameObject().SetActive(watched->IsOpenned());
}

void TimelineActivatorComponent::OnDestroy() {
    if (BiomeDoor* watched = door.get(); watched && listening)
        watched->OpenDoorEvent.Remove(this, &TimelineActivatorComponent::Door_OpenDoorEvent);
}

void TimelineActivatorComponent::Door_OpenDoorEvent(bool shouldPlayTimeline) {
    if (!shouldPlayTimeline) {
        gameObject().SetActive(true);
        return;
    }
    // Parked out of sight until the timeline has placed everything in its first frame.
    const Engine::Vector3 place = transform().position();
    transform().SetPosition({kParkingPlace, kParkingPlace, kParkingPlace});
    gameObject().SetActive(true);
    // The position goes by value because the coroutine resumes after this handler has returned. An
    // object at (4, 0, 7) spends one frame at (1000, 1000, 1000) and is then put back.
    StartRoutine(PlayFromParking(place));
}

Engine::Routine TimelineActivatorComponent::PlayFromParking(Engine::Vector3 place) {
    if (Engine::PlayableDirector* sequence = director.get()) sequence->Play();
    co_await Engine::NextFrame{};
    transform().SetPosition(place);
}
