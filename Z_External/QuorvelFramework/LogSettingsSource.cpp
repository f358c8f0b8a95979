// Where the log finds its settings asset. Until the resource store serves "Debug/DebugLogData" there is no
// asset to find, and the log stays silent as it does whenever the asset is missing.
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel {
const DebugLogData* Log::RetrieveDebugLogData() {
    return nullptr;
}
}  // namespace Quorvel
