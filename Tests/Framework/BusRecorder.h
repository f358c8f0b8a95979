#pragma once
// Test helper: writes the name of each listed global game event into a log as it is raised, for as long as
// the recorder lives, and leaves the bus as it found it.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"

namespace Engine::Testing {

class BusRecorder {
public:
    BusRecorder(std::initializer_list<const Quorvel::Game::GlobalEventStruct*> events,
                std::vector<std::string>& log, std::string prefix = {}) {
        for (const auto* event : events)
            tokens.emplace_back(*event,
                                Quorvel::Game::GlobalGameEvents::RegisterEvent(
                                    *event, [&log, line = prefix + event->Name()] { log.push_back(line); }));
    }
    ~BusRecorder() {
        for (auto& [event, token] : tokens) Quorvel::Game::GlobalGameEvents::UnregisterEvent(event, token);
    }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

private:
    std::vector<std::pair<Quorvel::Game::GlobalEventStruct, EventToken>> tokens;
};

}  // namespace Engine::Testing
