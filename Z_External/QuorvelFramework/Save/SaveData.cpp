/*
 * A record accepts a version while dataVersion is -1; once set, further calls log an error and
 * change nothing.
 */
#include "Z_External/QuorvelFramework/Save/SaveData.h"

#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Save {

void SaveData::SetVersion(int version) {
    if (dataVersion != -1) {
        Log::LogMsg(Log::MsgType::Error, "PersistentData", "Trying to change an already setted version");
        return;
    }
    dataVersion = version;
}

}  // namespace Quorvel::Save
