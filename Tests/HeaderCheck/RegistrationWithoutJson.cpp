// Describing and registering a type needs no JSON: the codec and the JSON library stay with the code that
// reads and writes data, out of every component's compile.
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Reflection/ClassDescription.h"
#include "Engine/Reflection/Reflection.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "describing or registering a type pulls in the JSON library"
#endif
