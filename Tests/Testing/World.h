#pragma once
// Headless test world: a fresh engine per test, objects built in code, frames stepped at a fixed dt,
// console lines captured, clocks and seed set, and a fresh temporary persistent data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"

namespace Engine::Testing {

// A folder of the test sources, e.g. FixturesOf("Engine/Data") is Tests/Engine/Data/fixtures.
inline std::filesystem::path FixturesOf(const std::string& area) {
    return std::filesystem::path(VANDREL_TESTS_DIR) / area / "fixtures";
}

class World : public ::testing::Test {
public:
    static constexpr float kFrameTime = 1.f / 60.f;

protected:
    void SetUp() override;
    void TearDown() override;

    // Steps whole frames at `dt` (default 1/60 s).
    void Step(int frames = 1, float dt = kFrameTime);
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = kFrameTime);

    GameObject& Make(const std::string& name = "Object", Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }

    ConsoleCapture& console() { return *capture; }
    const std::filesystem::path& dataFolder() const { return dataDir; }
    void SetSeed(int seed);

private:
    std::unique_ptr<ConsoleCapture> capture;
    std::filesystem::path dataDir;
};

}  // namespace Engine::Testing
