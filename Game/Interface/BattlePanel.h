#pragma once
// Shows a battle's health gauge while the battle runs and once it is won.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/BattleManager.h"
#include "Game/Interface/Gauge.h"

class BattlePanel : public Engine::Behaviour {
public:
    Engine::Ref<Gauge> battleHealthGauge;

    void Awake() override;
    void OnDestroy() override;

    void ShowHealthBar();
    void HideHealthBar();
    void BattleStart(Battle& battle);
    void BattleEnd(Battle& battle);
    void BattleWin(Battle& battle);

private:
    Engine::Ref<BattleManager> battleManager;

    BOOST_DESCRIBE_CLASS(BattlePanel, (Engine::Behaviour), (battleHealthGauge), (), ())
};
