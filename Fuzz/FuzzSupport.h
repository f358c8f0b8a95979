#pragma once
// What every fuzz target shares: a quiet engine with a private persistent data folder, and the splitting of
// one input into the several files a reader may look at.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace Fuzz {

// Once per process: the console off stderr (VANDREL_FUZZ_VERBOSE keeps it on), a fresh data folder
// removed at exit, the engine reset.
void Start();

// Reports a broken promise of the reader on stderr and stops, so that the fuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits an input at its first kSeparator: the main file and a second one (empty when there is none).
inline constexpr std::string_view kSeparator = "\n--8<--\n";
inline std::pair<std::string_view, std::string_view> Split(std::string_view input) {
    const auto at = input.find(kSeparator);
    if (at == std::string_view::npos) return {input, {}};
    return {input.substr(0, at), input.substr(at + kSeparator.size())};
}

}  // namespace Fuzz
