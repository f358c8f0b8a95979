/*
 * Prepares the process once for fuzzing and turns a failed check into a crash the fuzzer can
 * catch. Each process works in a folder named after its process id, so parallel runs do not share
 * files.
 */
#include "Fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Console.h"

namespace Fuzz {

namespace {

std::filesystem::path& DataFolder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveDataFolder() {
    // The error_code overload keeps a failed removal from throwing during exit.
    std::error_code ignored;
    std::filesystem::remove_all(DataFolder(), ignored);
}

}  // namespace

void Start() {
    static bool started = false;
    if (started) return;
    started = true;
    Engine::Console::SetStderrEnabled(std::getenv("VANDREL_FUZZ_VERBOSE") != nullptr);
    DataFolder() = std::filesystem::temp_directory_path() / ("vandrel-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(DataFolder());
    // Set before the reset below, so that the engine restarts with this folder in its environment.
    setenv("VANDREL_DATA_DIR", DataFolder().c_str(), 1);
    std::atexit(RemoveDataFolder);
    Engine::Application::Reset();
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    __builtin_trap();
}

}  // namespace Fuzz
