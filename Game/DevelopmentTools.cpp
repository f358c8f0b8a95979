#include "Game/DevelopmentTools.h"

#include <string>

#include "Engine/Data/LeftOutTypes.h"

namespace {

// A type the build holds is found first; the declaration only speaks for the ones it lacks.
[[maybe_unused]] const bool declared = [] {
    for (std::string_view name : DevelopmentTools::kTypeNames)
        Engine::LeftOutTypes::Declare(std::string(name));
    return true;
}();

}  // namespace
