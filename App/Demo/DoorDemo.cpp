#include "App/Demo/DoorDemo.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "App/Demo/DemoFrame.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Text.h"
#include "Engine/Core/Time.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/City/PlayerState.h"
#include "Game/Interface/PlayerPanel.h"
#include "Game/Scenario/BiomeDoor.h"
#include "Game/Scenario/ButtonShortcut.h"
#include "Game/Scenario/PlayerTriggerEvent.h"
#include "Game/Scenario/Teleporter.h"
#include "Game/World/PlayerInterface.h"

namespace Demo {
namespace {

std::string At(const Engine::Vector3& v) {
    return "(" + Engine::Text::Format(v.x, "F1") + ", " + Engine::Text::Format(v.z, "F1") + ")";
}

std::string DoorState(const BiomeDoor& door) {
    if (door.IsOpening()) return "opening";
    return door.IsOpenned() ? "open" : "closed";
}

std::string PadState(const Teleporter& pad) {
    if (!pad.gameObject().activeInHierarchy()) return "off";
    if (pad.IsTeleporting()) return "teleporting";
    return pad.CanTeleport() ? "ready" : "waits for the hero to leave";
}

std::string PlateState(const ButtonShortcut& plate) {
    return plate.IsOpenned() ? "open" : "closed";
}

bool HoldsKey(const std::string& unlockName) {
    if (!PlayerLevelState::IsValid()) return false;
    return PlayerLevelState::Instance()->GetInventory().FindItemById(unlockName) != nullptr;
}

// Prints a line whenever the door, a pad or the plate changes state.
class StateWatch {
public:
    StateWatch(BiomeDoor* door, std::vector<Teleporter*> pads, ButtonShortcut* plate)
        : door(door), pads(std::move(pads)), plate(plate) {
        Poll(true);
    }

    void Poll(bool all = false) {
        std::size_t slot = 0;
        if (door) Report(slot++, "door " + door->gameObject().name(), DoorState(*door), all);
        for (const Teleporter* pad : pads)
            Report(slot++, "pad " + pad->gameObject().name(), PadState(*pad), all);
        if (plate) Report(slot++, "plate " + plate->gameObject().name(), PlateState(*plate), all);
    }

    static void Line(const std::string& text) {
        std::printf("  [frame %d] %s\n", Engine::Time::frameCount(), text.c_str());
    }

private:
    void Report(std::size_t slot, const std::string& what, const std::string& state, bool all) {
        if (states.size() <= slot) states.resize(slot + 1);
        if (!all && states[slot] == state) return;
        states[slot] = state;
        Line(what + ": " + state);
    }

    BiomeDoor* door;
    std::vector<Teleporter*> pads;
    ButtonShortcut* plate;
    std::vector<std::string> states;
};

bool RunUntil(StateWatch& watch, const std::function<bool()>& done, float frameTime, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
        Tick(frameTime);
        watch.Poll();
    }
    return done();
}

template <class T>
T* Named(const std::string& name) {
    for (T* found : Engine::FindObjectsOfType<T>(true))
        if (found->gameObject().name() == name) return found;
    return nullptr;
}

}  // namespace

void RunDoorDemo(float frameTime) {
    std::printf("biome door and teleporters:\n");
    auto* hero = Engine::FindObjectOfType<PlayerCharacter>();
    BiomeDoor* door = Named<BiomeDoor>("ForestDoor");
    Teleporter* padA = Named<Teleporter>("ForestPadA");
    Teleporter* padB = Named<Teleporter>("ForestPadB");
    ButtonShortcut* plate = Named<ButtonShortcut>("RiverPlate");
    PlayerTriggerEvent* entrance = Named<PlayerTriggerEvent>("ForestEntrance");
    if (!hero || !door || !padA || !padB || !plate || !entrance) {
        std::printf("  the hero, the door, its pads, the plate or the entrance is missing\n");
        return;
    }
    std::printf("  key %s held: %s\n", door->UnlockName().c_str(),
                HoldsKey(door->UnlockName()) ? "yes" : "no");
    StateWatch watch(door, {padA, padB}, plate);
    std::vector<std::function<void()>> undo;
    const Engine::EventToken entered = entrance->OnPlayerTrigger.Add(
        [](PlayerCharacter&) { StateWatch::Line("the hero enters the forest"); });
    undo.push_back([entrance, entered] { entrance->OnPlayerTrigger.Remove(entered); });
    const Engine::EventToken opened = door->OnOpen.Add([] { StateWatch::Line("the door's sequence ends"); });
    undo.push_back([door, opened] { door->OnOpen.Remove(opened); });
    bool offered = false;
    const Engine::EventToken shown = PlayerInterface::RegisterInterfaceEvent(
        PlayerPanel::BiomeDoorButtonShow, door, [&offered](const InterfaceEvent&) {
            offered = true;
            StateWatch::Line("the open button shows");
        });
    undo.push_back(
        [shown] { PlayerInterface::UnregisterInterfaceEvent(PlayerPanel::BiomeDoorButtonShow, shown); });

    auto walkTo = [&](const Engine::Vector3& place) {
        hero->Teleport(place);
        StateWatch::Line("hero at " + At(place));
    };
    walkTo(entrance->transform().position());
    RunUntil(
        watch, [] { return false; }, frameTime, 5);
    walkTo(door->transform().position());
    if (!RunUntil(
            watch, [&] { return offered; }, frameTime, 30)) {
        std::printf("  the open button never showed\n");
    } else {
        PlayerInterface::TriggerEvent(PlayerPanel::OnOpenBiomeDoor);
        StateWatch::Line(std::string("pressed; key held: ") + (HoldsKey(door->UnlockName()) ? "yes" : "no"));
        RunUntil(
            watch, [&] { return door->IsOpenned() && !door->IsOpening(); }, frameTime, 300);
    }

    walkTo(padA->transform().position());
    RunUntil(
        watch, [&] { return padA->IsTeleporting(); }, frameTime, 120);
    RunUntil(
        watch, [&] { return !padA->IsTeleporting(); }, frameTime, 120);
    // The level's plane has no ground to land on: the demo keeps the hero on it.
    hero->SetApplyGravity(false);
    StateWatch::Line("hero arrived at " + At(hero->transform().position()));
    walkTo(plate->transform().position());
    RunUntil(
        watch, [&] { return plate->IsOpenned(); }, frameTime, 30);
    for (const auto& step : undo) step();
}

void ReportDoorsAfterReboot() {
    BiomeDoor* door = Named<BiomeDoor>("ForestDoor");
    Teleporter* padA = Named<Teleporter>("ForestPadA");
    Teleporter* padB = Named<Teleporter>("ForestPadB");
    ButtonShortcut* plate = Named<ButtonShortcut>("RiverPlate");
    if (!door || !padA || !padB || !plate) return;
    std::printf("  restored door %s: %s, pads %s and %s, plate %s: %s\n", door->gameObject().name().c_str(),
                DoorState(*door).c_str(), PadState(*padA).c_str(), PadState(*padB).c_str(),
                plate->gameObject().name().c_str(), PlateState(*plate).c_str());
}

}  // namespace Demo
