#pragma once
// Reports the first visit of a named area of the world to analytics, once per device: the names of the
// areas visited are kept in a preference list.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class Collider;
}

class AreaVisitedTrigger : public Engine::Behaviour {
public:
    static inline const std::string AreaVisitiedId = "VD_AreaVisited";

    // Authored.
    std::string areaName;

    bool HasBeenVisited() const { return hasBeenVisited; }

    // The area's name is in the list of visited areas.
    static bool IsVisited(const std::string& area);
    // Appends the area's name to the list unless it is there already.
    static void RegisterVisit(const std::string& area);

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Start() override;

private:
    bool hasBeenVisited = false;

    BOOST_DESCRIBE_CLASS(AreaVisitedTrigger, (Engine::Behaviour), (areaName), (), ())
};
