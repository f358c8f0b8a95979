/*
 * Adds physics objects to the saved record and finds them again by id, with the lookup also
 * serving as the duplicate check for adding.
 */
#include "Z_External/QuorvelFramework/Sample/Save/PersistentLevelData.h"

#include <string>

#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Sample::Save {

void PersistentLevelData::PushPhysicObjectData(const PhysicsObjectData& physicsObjectData) {
    // Each push scans the whole list, so the cost of saving a scene grows with the square of its
    // object count.
    if (RetrievePhysicObjectData(physicsObjectData.objectId)) {
        Log::LogMsg(Log::MsgType::Warning, "PersistentLevelData",
                    "Two physics objects share the id " + std::to_string(physicsObjectData.objectId) +
                        ", only the first one is saved");
        return;
    }
    physicObjectsData.push_back(physicsObjectData);
}

std::optional<PersistentLevelData::PhysicsObjectData> PersistentLevelData::RetrievePhysicObjectData(
    int id) const {
    // Returns a copy, so changing the result does not alter the stored entry.
    for (const PhysicsObjectData& entry : physicObjectsData)
        if (entry.objectId == id) return entry;
    return std::nullopt;
}

}  // namespace Quorvel::Sample::Save
