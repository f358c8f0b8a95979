#pragma once
// Holds the level's build sequences and turns their timeline signals into events that gameplay objects
// listen to. Gameplay finds the first director in the scene and starts its sequences.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Engine/Timeline/PlayableDirector.h"

class Director : public Engine::Behaviour {
public:
    using DirectorEvent = Engine::Event<>;

    DirectorEvent OnConstructionTimelineStarted;
    DirectorEvent OnConstructionTimelineFinished;
    // The moment of the build sequence at which the building appears.
    DirectorEvent OnConstructionHit;

    // Authored timeline players.
    Engine::Ref<Engine::PlayableDirector> buildUpgradeDirector;
    Engine::Ref<Engine::PlayableDirector> buildTechnologyDirector;

    Engine::PlayableDirector* BuildUpgradeDirector() const { return buildUpgradeDirector.get(); }
    Engine::PlayableDirector* BuildTechnologyDirector() const { return buildTechnologyDirector.get(); }

    // Signal methods, called by the sequences' signal markers.
    void ConstructionTimelineStarted() { OnConstructionTimelineStarted.Raise(); }
    void ConstructionTimelineFinished() { OnConstructionTimelineFinished.Raise(); }
    void ConstructionHit() { OnConstructionHit.Raise(); }

private:
    BOOST_DESCRIBE_CLASS(Director, (Engine::Behaviour),
                         (buildUpgradeDirector, buildTechnologyDirector, ConstructionTimelineStarted,
                          ConstructionTimelineFinished, ConstructionHit),
                         (), ())
};
