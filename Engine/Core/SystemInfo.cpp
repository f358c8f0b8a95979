/*
 * Holds a device name and type in one function-local static, which the getters read and the
 * setters overwrite. Nothing is asked of the real machine, so the defaults stand until a setter
 * runs, and Reset brings them back.
 */
#include "Engine/Core/SystemInfo.h"

namespace Engine {

namespace {
struct DeviceState {
    std::string name = "Headless";
    DeviceType type = DeviceType::Desktop;
};
DeviceState& State() {
    static DeviceState state;
    return state;
}
}  // namespace

const std::string& SystemInfo::deviceName() {
    return State().name;
}
void SystemInfo::SetDeviceName(std::string value) {
    State().name = std::move(value);
}
DeviceType SystemInfo::deviceType() {
    return State().type;
}
void SystemInfo::SetDeviceType(DeviceType value) {
    State().type = value;
}
std::string SystemInfo::DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
        // Leaves the switch for the final return, which also covers values outside the enum.
        case DeviceType::Unknown:
            break;
    }
    return "Unknown";
}
void SystemInfo::Reset() {
    State() = DeviceState{};
}

}  // namespace Engine
