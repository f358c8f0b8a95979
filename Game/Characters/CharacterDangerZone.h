#pragma once
// Shows the hero's weapon range while an opponent is near: on as soon as a living opponent comes within the
// radius, off once none has been near for the time-out.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"

class NavMeshCharacter;

class CharacterDangerZone : public Engine::Behaviour {
public:
    // Authored.
    float radius = 12.f;
    float rangeDisplayTimeOut = 3.f;
    bool debugMode = false;
    Engine::Ref<Engine::GameObject> weaponRangeDisplay;  // shown while the danger is on

    bool DangerOn() const { return dangerOn; }
    int CloseOpponentCount() const { return static_cast<int>(closeOpponents.size()); }

protected:
    void Start() override;
    void Update() override;

private:
    void SetDanger(bool value);

    // The opponents walk the navigation mesh; an inactive one is kept and skipped while it sleeps.
    std::vector<Engine::Ref<NavMeshCharacter>> opponents;
    std::vector<Engine::Ref<NavMeshCharacter>> closeOpponents;
    float timeOutCounter = 0.f;
    bool dangerOn = false;

    BOOST_DESCRIBE_CLASS(CharacterDangerZone, (Engine::Behaviour),
                         (radius, rangeDisplayTimeOut, debugMode, weaponRangeDisplay), (), ())
};
