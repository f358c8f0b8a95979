#pragma once
// The level slot in the demo: a fresh data folder for the run, then, at the end of the play, the level
// saved, the world booted again from that slot and what was restored compared with what was saved.
namespace Demo {

// Points the persistent data folder at a new empty folder, so that every run starts a new level.
void UseFreshDataFolder();

// Saves the level, reloads the world scene from the slot, prints each part restored against the saved one
// and removes the data folder; returns how many parts differ.
int SaveAndRebootLevel(float frameTime);

}  // namespace Demo
