#pragma once
// The battle part of the demo: a camp guarded by a melee and a ranged bandit with its battle, a key chest
// when the camp is emptied and a 3-coin toll. The hero is driven by script: he walks into aggro range, the
// guards join the fight and fall, the camp is conquered and emptied, the chest opens, the toll is paid;
// then he walks away (the guards sleep) and comes back (they wake). Each moment is printed.
namespace Demo {

void RunBattle(float frameTime);

}  // namespace Demo
