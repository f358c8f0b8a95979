#include "Z_External/QuorvelFramework/Utils/UniqueIdentifierGenerator.h"

#include <random>

#include "Engine/Core/Time.h"

namespace Quorvel::Utils {

int UniqueIdentifierGenerator::GenerateInt() {
    static std::mt19937 random;  // the default seed, like the rest of the process's first use
    static std::uniform_int_distribution<int32_t> draw(0, INT32_MAX - 1);
    for (;;) {
        const int64_t milliseconds = Engine::WallClock::LocalNowTicks() / 10000;
        const uint32_t mixed = static_cast<uint32_t>(draw(random)) ^ static_cast<uint32_t>(milliseconds);
        if (mixed != 0) return static_cast<int>(mixed);
    }
}

}  // namespace Quorvel::Utils
