/*
 * Ties a list of opponents to the scene's combat manager so that they act as one. Awake subscribes
 * to the manager's add event and registers the group with its members; from then on a combatant's
 * arrival can pull in the rest. Dropping the combat passes a request to each member's controller
 * and restarts a timer, and Update revives members when that timer reports.
 */
#include "Game/Characters/OpponentGroupController.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Game/Characters/CombatManager.h"
#include "Game/Characters/OpponentCharacter.h"
#include "Game/Characters/OpponentCharacterController.h"

ENGINE_REGISTER_TYPE(OpponentGroupController, Engine::Behaviour, "OpponentGroupController")

void OpponentGroupController::Awake() {
    combatManager = Engine::FindObjectOfType<::CombatManager>();
    if (::CombatManager* manager = combatManager.get())
        manager->OnAddCombatant.Add(this, &OpponentGroupController::GroupEnterCombat);
    else
        Engine::Console::LogError("No combat manager present in scene.", this);
    for (const Engine::Ref<OpponentCharacter>& member : groupMembers)
        if (member) member->RegisterToGroup(this);
    resetGroupTimer = Timer(respawnOpponentsAfterDropAggroTimer, false);
    resetGroupTimer.ForceSetCurrent(0.f);
}

void OpponentGroupController::OnDestroy() {
    if (::CombatManager* manager = combatManager.get())
        manager->OnAddCombatant.Remove(this, &OpponentGroupController::GroupEnterCombat);
}

bool OpponentGroupController::IsGroupInCombat() const {
    const ::CombatManager* manager = combatManager.get();
    const Combat* combat = manager ? manager->CurrentCombat() : nullptr;
    // With no manager or no current combat there is nothing to search, and the group counts as not
    // fighting.
    if (!combat) return false;
    for (const Engine::Ref<Game::Character>& combatant : combat->Combatants())
        for (const Engine::Ref<OpponentCharacter>& member : groupMembers)
            if (member && combatant.get() == member.get()) return true;
    return false;
}

// Null members are skipped, so a group with no remaining members counts as dead.
bool OpponentGroupController::IsGroupDead() const {
    for (const Engine::Ref<OpponentCharacter>& member : groupMembers)
        if (member && !member->IsDead()) return false;
    return true;
}

void OpponentGroupController::GroupEnterCombat(Game::Character& character) {
    GroupStartCombat.Raise(*this);
    bool member = false;
    // Compares identities; an empty reference gives null and cannot match the character's address.
    for (const Engine::Ref<OpponentCharacter>& m : groupMembers) member = member || m.get() == &character;
    if (member)
        if (::CombatManager* manager = combatManager.get())
            for (const Engine::Ref<OpponentCharacter>& m : groupMembers)
                if (OpponentCharacter* opponent = m.get()) manager->AddCombatant(*opponent);
    resetGroupTimer.ForceSetCurrent(0.f);
}

void OpponentGroupController::DropGroupCombat() {
    GroupDropAggro.Raise(*this);
    // The controllers only note the request; each acts on it when a guard that ends its pursuit or
    // attack next reads it.
    for (const Engine::Ref<OpponentCharacter>& m : groupMembers)
        if (m)
            if (auto* brain = m->GetComponent<OpponentCharacterController>()) brain->DropAggro();
    resetGroupTimer.Reset();
}

void OpponentGroupController::DisableGroup() {
    for (const Engine::Ref<OpponentCharacter>& m : groupMembers)
        if (OpponentCharacter* opponent = m.get()) opponent->DisableOpponent();
}

void OpponentGroupController::Update() {
    // The timer stands first in the test, so it advances even when the group manages no respawn.
    if (resetGroupTimer.Update(Engine::Time::deltaTime()) && respawnManagement != GroupRespawnType::None) {
        const int bits = static_cast<int>(respawnManagement);
        for (const Engine::Ref<OpponentCharacter>& m : groupMembers) {
            OpponentCharacter* opponent = m.get();
            if (!opponent) continue;
            // Bit 1 covers the dead and bit 2 the living: with RespawnManagedByGroup, 1 & 1
            // revives a dead member, while 1 & 2 is 0 and leaves a living one unhealed.
            const bool revive = opponent->IsDead() ? (bits & 1) != 0 : (bits & 2) != 0;
            if (revive) opponent->Revive();
        }
    }
    if (!deathEventSent && IsGroupDead()) {
        // Set before the event is raised, so the death is already marked as announced while
        // listeners run.
        deathEventSent = true;
        OnGroupDeath.Raise(*this);
    }
}
