#pragma once
// Shows an object and plays its own timeline when a biome door opens; a door restored open at load shows
// the object without the timeline.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Routine.h"
#include "Game/Scenario/BiomeDoor.h"

namespace Engine {
class PlayableDirector;
}

class TimelineActivatorComponent : public Engine::Behaviour {
public:
    // Far from everything, where the object waits for the first frame of its timeline.
    static constexpr float kParkingPlace = 1000.f;

    // Authored.
    Engine::Ref<BiomeDoor> door;
    // The timeline on this object when not set.
    Engine::Ref<Engine::PlayableDirector> director;

    void Door_OpenDoorEvent(bool shouldPlayTimeline);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine PlayFromParking(Engine::Vector3 place);

    bool listening = false;

    BOOST_DESCRIBE_CLASS(TimelineActivatorComponent, (Engine::Behaviour), (door, director), (), ())
};
