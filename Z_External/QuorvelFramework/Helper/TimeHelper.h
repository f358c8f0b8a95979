#pragma once
#include <string>

namespace Quorvel::Helper {

class TimeHelper {
public:
    TimeHelper() = delete;

    // Clock text of a play time: "mm:ss", or "hh:mm:ss" when there are hours or forceHourDisplay. Whole days
    // are dropped; a negative count gives negative components, each with its own minus ("-01:-05").
    static std::string SerializeSecondsToWatchDisplay(int seconds, char separator = ':',
                                                      bool forceHourDisplay = false);
};

}  // namespace Quorvel::Helper
