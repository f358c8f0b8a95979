#pragma once
// A set of opponents that fight, give up and come back together: one member drawn into the combat brings
// every member in; told to drop the combat, every member's AI retreats and a few seconds later the group
// revives its dead and heals its living; when every member is dead the group says so once.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Timer.h"

class CombatManager;
class OpponentCharacter;
namespace Game {
class Character;
}

class OpponentGroupController : public Engine::Behaviour {
public:
    enum class GroupRespawnType {
        None = 0,
        RespawnManagedByGroup = 1,
        HealManagedByGroup = 2,
        AllManagedByGroup = 3
    };
    BOOST_DESCRIBE_NESTED_ENUM(GroupRespawnType, None, RespawnManagedByGroup, HealManagedByGroup,
                               AllManagedByGroup)
    using OpponentGroupEvent = Engine::Event<OpponentGroupController&>;

    OpponentGroupEvent OnGroupDeath;
    OpponentGroupEvent GroupDropAggro;
    OpponentGroupEvent GroupStartCombat;

    // Authored.
    std::vector<Engine::Ref<OpponentCharacter>> groupMembers;
    GroupRespawnType respawnManagement = GroupRespawnType::AllManagedByGroup;
    float respawnOpponentsAfterDropAggroTimer = 5.f;

    const std::vector<Engine::Ref<OpponentCharacter>>& GroupMembers() const { return groupMembers; }
    GroupRespawnType RespawnManagement() const { return respawnManagement; }
    bool IsGroupInCombat() const;
    bool IsGroupDead() const;

    void GroupEnterCombat(Game::Character& character);
    void DropGroupCombat();
    void DisableGroup();
    // A group restored as beaten has already announced its death.
    void MarkDeathAnnounced() { deathEventSent = true; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Timer resetGroupTimer{5.f, false};
    Engine::Ref<::CombatManager> combatManager;
    bool deathEventSent = false;

    BOOST_DESCRIBE_CLASS(OpponentGroupController, (Engine::Behaviour),
                         (groupMembers, respawnManagement, respawnOpponentsAfterDropAggroTimer), (), ())
};
