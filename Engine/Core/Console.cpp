/*
 * Sends console messages to stderr and to a list of registered sinks. The Log functions all funnel
 * into Write, which builds one line and then, under a single mutex, prints it and hands it to the
 * sinks in the order they were added. ConsoleCapture is such a sink: it stores lines under its own
 * mutex, so its readers can run while other threads log.
 */
#include "Engine/Core/Console.h"

#include <atomic>
#include <cstdio>

#include "Engine/Core/Object.h"

namespace Engine {
namespace {

struct SinkEntry {
    int token;
    Console::Sink sink;
};

// The mutex and the sink list are function-local statics, built on first use, so a message logged
// during another file's static initialisation still finds them ready.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> s;
    return s;
}
std::atomic<bool> stderrOn{true};
std::atomic<bool> stderrLogsOn{true};
int nextToken = 1;

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error:
            return "[Error] ";
        case LogType::Assert:
            return "[Assert] ";
        case LogType::Warning:
            return "[Warning] ";
        case LogType::Exception:
            return "[Exception] ";
        case LogType::Log:
            break;
    }
    // Plain logs carry no prefix.
    return "";
}

}  // namespace

void Console::Log(std::string_view message, const Object* context) {
    Write(LogType::Log, message, context);
}
void Console::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, context);
}
void Console::LogError(std::string_view message, const Object* context) {
    Write(LogType::Error, message, context);
}

// The mutex is held while the sinks run and is not recursive, so a sink must not log, add a sink
// or remove one. Lines from different threads reach the sinks one at a time.
void Console::Write(LogType type, std::string_view message, const Object* context) {
    ConsoleLine line{type, std::string(message), context ? context->name() : std::string()};
    std::lock_guard lock(SinkMutex());
    // Switching stderr off silences every type there; switching off logs silences only
    // LogType::Log. Neither switch affects the sinks below.
    if (stderrOn.load(std::memory_order_relaxed) &&
        (type != LogType::Log || stderrLogsOn.load(std::memory_order_relaxed))) {
        if (line.context.empty())
            std::fprintf(stderr, "%s%s\n", Prefix(type), line.message.c_str());
        else
            std::fprintf(stderr, "%s%s (%s)\n", Prefix(type), line.message.c_str(), line.context.c_str());
    }
    for (auto& entry : Sinks()) entry.sink(line);
}

// Tokens start at 1 and rise under the mutex, so the 0 a ConsoleCapture starts with matches no
// sink.
int Console::AddSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    int token = nextToken++;
    Sinks().push_back({token, std::move(sink)});
    return token;
}

// Taking the mutex waits for a Write in progress, so once this returns the sink is not called
// again. An unknown token removes nothing.
void Console::RemoveSink(int token) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    std::erase_if(sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void Console::SetStderrEnabled(bool enabled) {
    stderrOn.store(enabled);
}
void Console::SetStderrLogsEnabled(bool enabled) {
    stderrLogsOn.store(enabled, std::memory_order_relaxed);
}

bool Console::stderrEnabled() {
    return stderrOn.load();
}

ConsoleCapture::ConsoleCapture() {
    // The sink holds a raw pointer to this capture, so the capture must stay at one address and
    // unregister before its members are destroyed.
    token = Console::AddSink([this](const ConsoleLine& line) {
        std::lock_guard lock(mutex);
        captured.push_back(line);
    });
}

ConsoleCapture::~ConsoleCapture() {
    Console::RemoveSink(token);
}

std::vector<ConsoleLine> ConsoleCapture::lines() const {
    std::lock_guard lock(mutex);
    return captured;
}

std::vector<std::string> ConsoleCapture::Messages(LogType type) const {
    std::lock_guard lock(mutex);
    std::vector<std::string> out;
    for (auto& l : captured)
        if (l.type == type) out.push_back(l.message);
    return out;
}

bool ConsoleCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (auto& l : captured)
        if (l.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool ConsoleCapture::Contains(LogType type, std::string_view fragment) const {
    std::lock_guard lock(mutex);
    for (auto& l : captured)
        if (l.type == type && l.message.find(fragment) != std::string::npos) return true;
    return false;
}

int ConsoleCapture::Count(LogType type) const {
    std::lock_guard lock(mutex);
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& l : captured) n += l.type == type;
    return n;
}

void ConsoleCapture::Clear() {
    std::lock_guard lock(mutex);
    captured.clear();
}

}  // namespace Engine
