#pragma once
// A floor button that opens a shortcut once: the hero stepping on it unlocks the shortcut controller beside
// it and the button's trigger goes off for good. The open state is kept in the level save, in the name
// space it shares with the tolls.
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/ShortcutCharacter.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"

namespace Engine {
class Collider;
}

class ButtonShortcut : public Engine::Behaviour, public Quorvel::Save::IPersistent, public IShortcutUnlocker {
public:
    // True when opened in play (the shortcut's sequence plays), false when restored from a save.
    Engine::Event<bool> UnlockShortcut;

    // Authored.
    Engine::Ref<Engine::GameObject> lockedShortcutObject;

    Engine::Event<bool>& ShortcutUnlockEvent() override { return UnlockShortcut; }
    bool IsOpenned() const { return isOpenned; }

    void TriggerOpenShortcut(bool playTimeline);
    // For scene bindings.
    void ActivateShortcut() { TriggerOpenShortcut(true); }

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    // Also reports a toll of the scene that carries the button's name: both would read one entry.
    void Load(Quorvel::Save::PersistentData& data) override;

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;

private:
    void ReportNameClash() const;

    bool isOpenned = false;
    Engine::Ref<Engine::Collider> triggerZone;

    BOOST_DESCRIBE_CLASS(ButtonShortcut, (Engine::Behaviour), (lockedShortcutObject, ActivateShortcut), (),
                         ())
};
