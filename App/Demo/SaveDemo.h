#pragma once
// The level slot in the demo: a fresh data folder for the run, then, at the end of the play, the level
// saved, the world booted again from that slot and what was restored compared with what was saved.
#include <memory>
#include <string>

class PersistentLevelData;

namespace Demo {

// Points the persistent data folder at a new empty folder, so that every run starts a new level.
void UseFreshDataFolder();

// The record the level slot holds, read without handing it to the scene; none when it cannot be read.
std::unique_ptr<PersistentLevelData> SlotRecord(const std::string& slot, bool useBackup);

// Saves the level, reloads the world scene from the slot, prints each part restored against the saved one
// and removes the data folder; returns how many parts differ.
int SaveAndRebootLevel(float frameTime);

}  // namespace Demo
