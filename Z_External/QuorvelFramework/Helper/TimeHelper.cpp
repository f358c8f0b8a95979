#include "Z_External/QuorvelFramework/Helper/TimeHelper.h"

namespace Quorvel::Helper {

namespace {
// At least two digits; the minus sign comes before them.
void AppendTwoDigits(std::string& text, int value) {
    if (value < 0) {
        text += '-';
        value = -value;
    }
    if (value < 10) text += '0';
    text += std::to_string(value);
}
}  // namespace

std::string TimeHelper::SerializeSecondsToWatchDisplay(int seconds, char separator, bool forceHourDisplay) {
    // Truncating division keeps every component's sign with the count's, as a time span does.
    const int hours = seconds / 3600 % 24;
    const int minutes = seconds / 60 % 60;
    const int secs = seconds % 60;
    std::string text;
    if (hours > 0 || forceHourDisplay) {
        AppendTwoDigits(text, hours);
        text += separator;
    }
    AppendTwoDigits(text, minutes);
    text += separator;
    AppendTwoDigits(text, secs);
    return text;
}

}  // namespace Quorvel::Helper
