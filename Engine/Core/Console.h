#pragma once
// The platform console: every engine, framework and game message ends here. Thread-safe.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct ConsoleLine {
    LogType type = LogType::Log;
    std::string message;
    std::string context;  // name of the context object, empty when none
};

class Console {
public:
    using Sink = std::function<void(const ConsoleLine&)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // Sinks receive every line; the stderr sink is on unless switched off (tests capture instead).
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    static void SetStderrEnabled(bool enabled);
    static bool stderrEnabled();
    // With plain logs off, stderr shows only warnings, errors, asserts and exceptions.
    static void SetStderrLogsEnabled(bool enabled);
};

// Collects console lines while alive; the test fixture keeps one per test.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<ConsoleLine> lines() const;
    std::vector<std::string> Messages(LogType type) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogType type, std::string_view fragment) const;
    int Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<ConsoleLine> captured;
    int token = 0;
};

}  // namespace Engine
