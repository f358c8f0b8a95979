// The console's echo on stderr: every line by default, only warnings and worse with plain logs off, while the
// sinks keep receiving every line.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Console.h"
#include "Tests/Testing/World.h"

namespace {

class ConsoleEchoTest : public Engine::Testing::World {
protected:
    void TearDown() override {
        Engine::Console::SetStderrLogsEnabled(true);
        World::TearDown();
    }

    static std::string Echo(bool plainLogs) {
        Engine::Console::SetStderrEnabled(true);
        Engine::Console::SetStderrLogsEnabled(plainLogs);
        testing::internal::CaptureStderr();
        Engine::Console::Log("a plain line");
        Engine::Console::LogWarning("a warning");
        Engine::Console::LogError("an error");
        std::string echoed = testing::internal::GetCapturedStderr();
        Engine::Console::SetStderrEnabled(false);
        return echoed;
    }
};

TEST_F(ConsoleEchoTest, WithPlainLogsOffStderrShowsOnlyWarningsAndErrorsButSinksGetEveryLine) {
    EXPECT_EQ(Echo(true), "a plain line\n[Warning] a warning\n[Error] an error\n");
    console().Clear();
    EXPECT_EQ(Echo(false), "[Warning] a warning\n[Error] an error\n");
    EXPECT_TRUE(console().Contains(Engine::LogType::Log, "a plain line"));
}

}  // namespace
