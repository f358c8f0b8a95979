/*
 * Turns the battle manager's start, end and win events into showing or hiding one gauge. Awake
 * subscribes and hides the gauge, and OnDestroy unsubscribes.
 */
#include "Game/Interface/BattlePanel.h"

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(BattlePanel, Engine::Behaviour, "BattlePanel")

void BattlePanel::Awake() {
    battleManager = Engine::FindObjectOfType<BattleManager>();
    if (BattleManager* manager = battleManager.get()) {
        manager->OnBattleStart.Add(this, &BattlePanel::BattleStart);
        manager->OnBattleEnd.Add(this, &BattlePanel::BattleEnd);
        manager->OnBattleWin.Add(this, &BattlePanel::BattleWin);
    }
    if (Gauge* gauge = battleHealthGauge.get()) gauge->SetDisplay(false, true);
}

// Mirrors the subscriptions in Awake; one left behind would let the manager call a destroyed
// panel.
void BattlePanel::OnDestroy() {
    if (BattleManager* manager = battleManager.get()) {
        manager->OnBattleStart.Remove(this, &BattlePanel::BattleStart);
        manager->OnBattleEnd.Remove(this, &BattlePanel::BattleEnd);
        manager->OnBattleWin.Remove(this, &BattlePanel::BattleWin);
    }
}

void BattlePanel::ShowHealthBar() {
    if (Gauge* gauge = battleHealthGauge.get()) gauge->SetDisplay(true, false);
}

void BattlePanel::HideHealthBar() {
    if (Gauge* gauge = battleHealthGauge.get()) gauge->SetDisplay(false, false);
}

void BattlePanel::BattleStart(Battle&) {
    ShowHealthBar();
}

void BattlePanel::BattleEnd(Battle&) {
    HideHealthBar();
}

// The latest event decides what is visible: a win raised after the end shows the gauge again,
// while an end raised after the win hides it.
void BattlePanel::BattleWin(Battle&) {
    ShowHealthBar();
}
