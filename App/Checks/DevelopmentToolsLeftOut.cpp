// Fails when the build registers a developer tool type, or lacks the declaration that lets a scene naming one
// load without it. Release builds run it as part of building the game; development builds expect it to fail.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Data/LeftOutTypes.h"
#include "Game/DevelopmentTools.h"

int main() {
    int faults = 0;
    for (std::string_view name : DevelopmentTools::kTypeNames) {
        if (Engine::TypeRegistry::Find(name)) {
            std::fprintf(stderr, "developer tool %s is registered in this build\n",
                         std::string(name).c_str());
            ++faults;
        }
        if (!Engine::LeftOutTypes::Contains(name)) {
            std::fprintf(stderr, "developer tool %s is not declared left out\n", std::string(name).c_str());
            ++faults;
        }
    }
    // A tool of the developers' namespace that the list forgot.
    if (const Engine::TypeInfo* behaviour = Engine::TypeRegistry::Of<Engine::Behaviour>())
        for (const Engine::TypeInfo* type : Engine::TypeRegistry::SubclassesOf(*behaviour))
            if (type->fullName.starts_with("Dev.") &&
                std::find(DevelopmentTools::kTypeNames.begin(), DevelopmentTools::kTypeNames.end(),
                          type->fullName) == DevelopmentTools::kTypeNames.end()) {
                std::fprintf(stderr, "developer tool %s is registered in this build\n",
                             type->fullName.c_str());
                ++faults;
            }
    if (faults == 0) std::printf("no developer tool is registered in this build\n");
    return faults == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
