/*
 * Reports the state of the door, the pads and the plate as text, and prints a line when that text
 * changes. Building a DoorWatch looks the pieces up by object name, subscribes to their events and
 * prints each starting state; Poll then compares fresh state texts with the stored ones. The
 * destructor takes back the subscriptions, so the watched objects must still be alive at that
 * point. ReportDoorsAfterReboot keeps nothing from a watch and looks the pieces up again.
 */
#include "App/Demo/DoorDemo.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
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

// A running sequence is tested first, so the door reads "opening" whatever IsOpenned says
// meanwhile.
std::string DoorState(const BiomeDoor& door) {
    if (door.IsOpening()) return "opening";
    return door.IsOpenned() ? "open" : "closed";
}

// The first test that holds decides: a pad that is switched off reads "off" even if it could
// otherwise teleport.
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

void Line(const std::string& text) {
    std::printf("  [frame %d] %s\n", Engine::Time::frameCount(), text.c_str());
}

template <class T>
T* Named(const std::string& name) {
    // Inactive objects are searched too, since a pad may be switched off when it is looked up.
    for (T* found : Engine::FindObjectsOfType<T>(true))
        if (found->gameObject().name() == name) return found;
    return nullptr;
}

}  // namespace

// A piece that is not in the scene stays null, or is left out of `pads`, and takes no slot.
struct DoorWatch::Parts {
    BiomeDoor* door = Named<BiomeDoor>("ForestDoor");
    std::vector<Teleporter*> pads;
    ButtonShortcut* plate = Named<ButtonShortcut>("RiverPlate");
    PlayerTriggerEvent* entrance = Named<PlayerTriggerEvent>("ForestEntrance");
    std::vector<std::string> labels, states;
    std::vector<std::function<void()>> undo;

    // `labels` and `states` hold one entry per watched piece: the door, the pads, then the plate.
    void Report(std::size_t slot, const std::string& state, bool all) {
        if (!all && states[slot] == state) return;
        states[slot] = state;
        Line(labels[slot] + ": " + state);
    }

    void Poll(bool all) {
        // The slot advances just for pieces that exist, so this order must match the order in
        // which the constructor adds labels. Without a door, the first pad takes slot 0 in both.
        std::size_t slot = 0;
        if (door) Report(slot++, DoorState(*door), all);
        for (const Teleporter* pad : pads) Report(slot++, PadState(*pad), all);
        if (plate) Report(slot++, PlateState(*plate), all);
    }
};

DoorWatch::DoorWatch() : parts(std::make_unique<Parts>()) {
    for (const char* name : {"ForestPadA", "ForestPadB"})
        if (Teleporter* pad = Named<Teleporter>(name)) parts->pads.push_back(pad);
    if (parts->door) parts->labels.push_back("door " + parts->door->gameObject().name());
    for (const Teleporter* pad : parts->pads) parts->labels.push_back("pad " + pad->gameObject().name());
    if (parts->plate) parts->labels.push_back("plate " + parts->plate->gameObject().name());
    // Report indexes `states` by slot, so the resize has to follow the last label.
    parts->states.resize(parts->labels.size());
    if (PlayerTriggerEvent* entrance = parts->entrance) {
        const Engine::EventToken entered =
            entrance->OnPlayerTrigger.Add([](PlayerCharacter&) { Line("the hero enters the forest"); });
        parts->undo.push_back([entrance, entered] { entrance->OnPlayerTrigger.Remove(entered); });
    }
    if (BiomeDoor* door = parts->door) {
        const Engine::EventToken opened = door->OnOpen.Add([] { Line("the door's sequence ends"); });
        parts->undo.push_back([door, opened] { door->OnOpen.Remove(opened); });
        // The key's name is copied into the handler, which therefore does not read the door when
        // the button shows.
        const std::string key = door->UnlockName();
        const Engine::EventToken shown = PlayerInterface::RegisterInterfaceEvent(
            PlayerPanel::BiomeDoorButtonShow, door, [key](const InterfaceEvent&) {
                Line(std::string("the door's open button shows; key ") + key +
                     " held: " + (HoldsKey(key) ? "yes" : "no"));
            });
        parts->undo.push_back(
            [shown] { PlayerInterface::UnregisterInterfaceEvent(PlayerPanel::BiomeDoorButtonShow, shown); });
    }
    // This first pass prints every piece and fills `states`, which gives later polls something to
    // compare with.
    parts->Poll(true);
}

DoorWatch::~DoorWatch() {
    for (const auto& step : parts->undo) step();
}

void DoorWatch::Poll() {
    parts->Poll(false);
}

void ReportDoorsAfterReboot() {
    BiomeDoor* door = Named<BiomeDoor>("ForestDoor");
    Teleporter* padA = Named<Teleporter>("ForestPadA");
    Teleporter* padB = Named<Teleporter>("ForestPadB");
    ButtonShortcut* plate = Named<ButtonShortcut>("RiverPlate");
    // The line needs all four pieces; if one is missing, nothing is printed.
    if (!door || !padA || !padB || !plate) return;
    std::printf("  restored door %s: %s, pads %s and %s, plate %s: %s\n", door->gameObject().name().c_str(),
                DoorState(*door).c_str(), PadState(*padA).c_str(), PadState(*padB).c_str(),
                plate->gameObject().name().c_str(), PlateState(*plate).c_str());
}

}  // namespace Demo
