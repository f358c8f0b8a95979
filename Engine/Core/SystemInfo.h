#pragma once
// What the device says of itself. Headless, it is a desktop called "Headless" unless a test says otherwise.
#include <string>

namespace Engine {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

class SystemInfo {
public:
    static const std::string& deviceName();
    static void SetDeviceName(std::string value);
    static DeviceType deviceType();
    static void SetDeviceType(DeviceType value);
    // "Unknown", "Handheld", "Console" or "Desktop".
    static std::string DeviceTypeName(DeviceType type);
    static void Reset();
};

}  // namespace Engine
