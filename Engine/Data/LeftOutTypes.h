#pragma once
// Types a build leaves out on purpose (the development tools of a release build). A data file naming one
// loads without that component, with a warning, instead of failing on an unknown type.
#include <string>
#include <string_view>

namespace Engine::LeftOutTypes {

// By full dotted name; the simple name after the last dot matches too.
void Declare(const std::string& fullName);
bool Contains(std::string_view name);

}  // namespace Engine::LeftOutTypes
