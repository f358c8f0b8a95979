/*
 * Follows the level's tutorial through its manager's events and prints the changes. WatchTutorial
 * registers Watch for the end of level initialization; Watch then finds the manager and subscribes
 * to its step and state changes. The index running links those callbacks, because the manager
 * announces the start of a step and the finish of the one before is derived from it.
 */
#include "App/Demo/TutorialDemo.h"

#include <cstdio>
#include <string>
#include <typeindex>
#include <typeinfo>

#include <boost/describe/enum_to_string.hpp>

#include "App/Demo/MusicDemo.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Scenario/IntroAnimationSceneAction.h"
#include "Game/Scenario/PlayerTriggerEvent.h"
#include "Game/Scenario/TutorialManager.h"
#include "Game/World/LevelEvents.h"
#include "Z_External/QuorvelFramework/Game/GlobalGameEvents.h"

namespace Demo {
namespace {

// Asks the registry with typeid on the dereferenced action, which gives its runtime type. An index
// outside the list gives none; a null action or an unregistered type gives a question mark after
// the index.
std::string StepName(const TutorialManager& manager, int index) {
    if (index < 0 || index >= static_cast<int>(manager.tutorialActions.size())) return "none";
    const TutorialAction* action = manager.tutorialActions[static_cast<std::size_t>(index)].get();
    const Engine::TypeInfo* type =
        action ? Engine::TypeRegistry::Find(std::type_index(typeid(*action))) : nullptr;
    return "step " + std::to_string(index) + " " + (type ? type->name : std::string("?"));
}

// The step that ran last, so its end is printed when the next one starts or the tutorial ends.
int running = -1;

// Starting from -1, step 0 prints only its start and sets running to 0; when step 1 starts, step 0
// is printed as finished first.
void OnStepStarted(TutorialManager& manager) {
    if (running >= 0)
        std::printf("  [frame %d] tutorial: %s finished\n", Engine::Time::frameCount(),
                    StepName(manager, running).c_str());
    running = manager.CurrentActionIndex();
    std::printf("  [frame %d] tutorial: %s started\n", Engine::Time::frameCount(),
                StepName(manager, running).c_str());
}

void Watch() {
    TutorialManager* manager = Engine::FindObjectOfType<TutorialManager>();
    if (!manager) {
        std::printf("  tutorial: none in the level\n");
        return;
    }
    // Watch runs at each level initialization, so an index left from an earlier tutorial must not
    // be printed as finished.
    running = -1;
    GiveSilentLoop(manager->IntroMusic());
    GiveSilentLoop(manager->TutorialMusic());
    const int steps = static_cast<int>(manager->tutorialActions.size());
    std::printf("  tutorial: %d steps\n", steps);
    for (const auto& action : manager->tutorialActions)
        if (const auto* intro = dynamic_cast<const IntroAnimationSceneAction*>(action.get()))
            if (PlayerTriggerEvent* trigger = intro->startAnimationTrigger.get())
                trigger->OnPlayerTrigger.Add(manager, [](PlayerCharacter&) {
                    std::printf("  [frame %d] tutorial: the hero walks into the start trigger\n",
                                Engine::Time::frameCount());
                });
    manager->OnActionChanged.Add(manager, [manager](TutorialAction&) { OnStepStarted(*manager); });
    manager->OnStateChanged.Add(manager, [manager](TutorialManager::State state) {
        // The last step has no successor to announce its end, so it is printed here; the reset
        // keeps a repeated Finished from printing it twice.
        if (state == TutorialManager::State::Finished && running >= 0) {
            std::printf("  [frame %d] tutorial: %s finished\n", Engine::Time::frameCount(),
                        StepName(*manager, running).c_str());
            running = -1;
        }
        std::printf("  [frame %d] tutorial: %s\n", Engine::Time::frameCount(),
                    boost::describe::enum_to_string(state, "?"));
    });
}

}  // namespace

void WatchTutorial() {
    // The slot is loaded at the end of the boot, before the tutorial decides at its post-end.
    static Engine::EventToken token;
    // Dropping the earlier registration first leaves one Watch registered however often this is
    // called; two would print the changes twice.
    Quorvel::Game::GlobalGameEvents::UnregisterEvent(Vandrel::Events::LevelInitializationEnd, token);
    token = Quorvel::Game::GlobalGameEvents::RegisterEvent(Vandrel::Events::LevelInitializationEnd, Watch);
}

void PrintTutorial() {
    const TutorialManager* manager = Engine::FindObjectOfType<TutorialManager>();
    if (!manager) return;
    // The string StepName returns lives until the whole printf call ends, so its c_str() is still
    // valid while printing.
    std::printf(
        "  tutorial: %s at %s\n", boost::describe::enum_to_string(manager->CurrentState(), "?"),
        manager->CurrentAction() ? StepName(*manager, manager->CurrentActionIndex()).c_str() : "the end");
}

}  // namespace Demo
