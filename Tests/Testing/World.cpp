/*
 * Gives each test a reset engine, a captured console, its own data folder and a fixed clock and
 * seed. TearDown resets the application first, while the capture and the folder still exist, and
 * then undoes the process-wide settings.
 */
#include "Tests/Testing/World.h"

#include <cstdlib>
#include <random>

#include "Engine/Core/Random.h"

namespace Engine::Testing {

void World::SetUp() {
    Application::Reset();
    Console::SetStderrEnabled(std::getenv("VANDREL_TEST_STDERR") != nullptr);
    capture = std::make_unique<ConsoleCapture>();
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf =
        std::string(info ? info->test_suite_name() : "suite") + "." + (info ? info->name() : "test");
    // Parameterised tests have slashes in their names, which would otherwise turn into nested
    // folders.
    for (char& c : leaf)
        if (c == '/') c = '_';
    dataDir = std::filesystem::temp_directory_path() /
              ("vandrel-test-" + std::to_string(std::random_device{}()) + "-" + leaf);
    std::filesystem::create_directories(dataDir);
    setenv("VANDREL_DATA_DIR", dataDir.c_str(), 1);
    WallClock::Set(1767225600);  // 2026-01-01 00:00:00 UTC
    SetSeed(12345);
}

void World::TearDown() {
    Application::Reset();
    capture.reset();
    WallClock::UseSystemClock();
    // With an error code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    unsetenv("VANDREL_DATA_DIR");
    Console::SetStderrEnabled(true);
}

void World::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Application::Tick(dt);
}

void World::StepSeconds(float seconds, float dt) {
    // The small margin keeps rounding from adding a frame.
    const double end = Time::unscaledTimeAsDouble() + seconds - 1e-6;
    while (Time::unscaledTimeAsDouble() < end) Application::Tick(dt);
}

void World::SetSeed(int seed) {
    Random::InitState(seed);
}

}  // namespace Engine::Testing
