/*
 * A one-way switch with two ways in: the hero's step or a scene binding opens it with the
 * sequence, and Load opens it without. Both end in TriggerOpenShortcut, which tells the listeners
 * and disables the trigger. The save is keyed by the object's name, so renaming the object loses
 * its stored state.
 */
#include "Game/Scenario/ButtonShortcut.h"

#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Collider.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/World/PersistentLevelData.h"

ENGINE_REGISTER_TYPE(ButtonShortcut, Engine::Behaviour, "ButtonShortcut")

void ButtonShortcut::Awake() {
    triggerZone = GetComponent<Engine::Collider>();
}

void ButtonShortcut::TriggerOpenShortcut(bool playTimeline) {
    if (isOpenned) return;
    // Listeners run before the flag is set, so IsOpenned still reads false inside their handlers.
    UnlockShortcut.Raise(playTimeline);
    if (Engine::Collider* zone = triggerZone.get()) zone->SetEnabled(false);
    isOpenned = true;
}

void ButtonShortcut::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject().GetComponent<PlayerCharacter>()) TriggerOpenShortcut(true);
}

void ButtonShortcut::Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) {
    if (!data) return;
    // Written in both states, so a closed button leaves an entry too.
    if (auto* level = data->Get<PersistentLevelData>())
        level->AddShortcutState(gameObject().name(), isOpenned);
}

void ButtonShortcut::Load(Quorvel::Save::PersistentData& data) {
    const auto* level = data.Get<PersistentLevelData>();
    if (!level) return;
    ReportNameClash();
    const std::string& name = gameObject().name();
    const PersistentLevelData::ShortcutState entry = level->RetrieveShortcutState(name);
    // An entry with a payment snapshot is a toll's, written under the same name.
    if (entry.container) return;
    // The key id must repeat the object's own name, so an entry stored with some other key does
    // not open the button.
    if (entry.CurrentState() == PersistentLevelData::ShortcutState::State::Opened && entry.KeyId() == name)
        TriggerOpenShortcut(false);
}

void ButtonShortcut::ReportNameClash() const {
    const std::string& name = gameObject().name();
    // A clash is only logged; Load carries on and reads the entry anyway.
    for (const ShortcutCharacter* toll : Engine::FindObjectsOfType<ShortcutCharacter>(true))
        if (toll->gameObject().name() == name)
            Engine::Console::LogError("The shortcut button \"" + name + "\" and the toll \"" +
                                          toll->gameObject().name() +
                                          "\" share one name in the level save: rename one of them",
                                      this);
}
