/*
 * Each update compares the text mesh with the tracker's current region name, or the fallback, and
 * writes it only on a difference.
 */
#include "Game/World/RegionDebug.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(RegionDebug, Engine::Behaviour, "RegionDebug")

void RegionDebug::Update() {
    if (!textMesh || !regionTracker) return;
    const RegionData* region = regionTracker->CurrentRegion();
    const std::string& shown = region ? region->RegionName() : kOutside;
    if (textMesh->text != shown) textMesh->text = shown;
}
