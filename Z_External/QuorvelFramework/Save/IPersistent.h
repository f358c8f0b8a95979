#pragma once
// A scene component that takes part in scene-wide saves: it writes its part into the shared record and
// restores itself from the record read back. Implemented by behaviours; the save system finds them by
// scanning the loaded scenes.
#include <memory>

#include "Z_External/QuorvelFramework/Save/SaveData.h"

namespace Quorvel::Save {

class IPersistent {
public:
    virtual ~IPersistent() = default;
    // May replace the record; the next participant then receives the replacement.
    virtual void Save(std::shared_ptr<PersistentData>& data) = 0;
    // Only ever called with a record read from a save.
    virtual void Load(PersistentData& data) = 0;
};

}  // namespace Quorvel::Save
