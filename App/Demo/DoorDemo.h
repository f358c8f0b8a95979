#pragma once
// The level's biome door, its teleport pads, the river plate and the forest entrance: while the hero plays,
// every change of their state is printed, with the door's open button and the end of its sequence.
#include <memory>

namespace Demo {

class DoorWatch {
public:
    DoorWatch();
    ~DoorWatch();
    DoorWatch(const DoorWatch&) = delete;
    DoorWatch& operator=(const DoorWatch&) = delete;

    // Call once a frame: prints what changed since the last call.
    void Poll();

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};

// After the level was booted again from its save: the door, the pads and the plate as restored.
void ReportDoorsAfterReboot();

}  // namespace Demo
