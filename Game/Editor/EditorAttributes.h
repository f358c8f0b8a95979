#pragma once
// The game's own inspector annotations; they carry no values.
#include "Engine/Reflection/MemberAttributes.h"

// Picks a building's construction data from the city's list.
class SelectBuildingAttribute : public Engine::PropertyAttribute {};

// Picks navigation areas as a mask.
class NavMeshMaskAttribute : public Engine::PropertyAttribute {};

namespace Tessaril::Editor {

// Picks an icon group of the inventory icon table.
class SelectIconGroupAttribute : public Engine::PropertyAttribute {};

}  // namespace Tessaril::Editor
