#pragma once
// Collects debugging events of one kind, each stamped with the object and source location that raised it,
// in registration order. Subclasses copy their data into the new event and may refuse it.
#include <any>
#include <type_traits>
#include <vector>

#include "Z_External/QuorvelFramework/Debug/CallReference.h"

namespace Quorvel::Debug {

template <class T>
class EventTracker {
    static_assert(std::is_base_of_v<Event, T> && std::is_default_constructible_v<T>,
                  "tracked events derive from Event and are made without arguments");

public:
    virtual ~EventTracker() = default;

    const std::vector<T>& Events() const { return events; }

    void RegisterEvent(const std::any& eventData, const Engine::Object* caller,
                       const StackFrame* stackFrame) {
        T event;
        event.caller = CallReference(caller, stackFrame);
        if (AttachDataToEvent(event, eventData)) events.push_back(std::move(event));
    }

protected:
    // Copies `data` into the new event; returning false drops the event.
    virtual bool AttachDataToEvent(T& /*currentEvent*/, const std::any& /*data*/) { return true; }

private:
    std::vector<T> events;
};

}  // namespace Quorvel::Debug
