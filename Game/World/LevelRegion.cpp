/*
 * Turns the authored regions into collider objects when the level starts, and offers helpers for
 * listing quads, colouring regions and snapping corners. The colliders are children of this object
 * and are handed the entries of regionsData by address, so that list has to stay in place while
 * they use it.
 */
#include "Game/World/LevelRegion.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/Physics.h"
#include "Game/World/RegionCollider.h"

ENGINE_REGISTER_TYPE(LevelRegion, Engine::Behaviour, "LevelRegion")

using Engine::Vector3;

std::vector<RegionData::Quad> LevelRegion::AllQuads() const {
    std::vector<RegionData::Quad> all;
    for (const RegionData& region : regionsData)
        all.insert(all.end(), region.quads.begin(), region.quads.end());
    return all;
}

// Seeding with the index makes the colour repeatable; the saved state is put back afterwards so
// other random draws continue as if nothing happened.
Engine::Color LevelRegion::GetColor(int index, float alpha) {
    const Engine::Random::State kept = Engine::Random::state();
    Engine::Random::InitState(index);
    const float r = Engine::Random::value();
    const float g = Engine::Random::value();
    const float b = Engine::Random::value();
    Engine::Random::SetState(kept);
    return {r, g, b, alpha};
}

// Takes the first corner found strictly within distance, not the nearest, and leaves position
// alone when there is none. The current region is recognised by address, so it must be an element
// of all, not a copy.
void LevelRegion::MergePointWithOther(Vector3& position, float distance, const RegionData* current,
                                      const std::vector<RegionData>& all) {
    for (const RegionData& region : all) {
        if (&region == current) continue;
        for (const RegionData::Quad& quad : region.quads)
            for (const Vector3& corner : quad)
                if (Vector3::Distance(corner, position) < distance) {
                    position = corner;
                    return;
                }
    }
}

void LevelRegion::Start() {
    for (const RegionData& region : regionsData)
        if (region.IsValid()) CreateRegionCollider(region);
}

RegionCollider* LevelRegion::CreateRegionCollider(const RegionData& region) {
    Engine::GameObject& object = Engine::GameObject::Create("Generated_Region_" + region.RegionName());
    // Priority 3 gives a height of 0.3. Set before parenting, which keeps the world position, so
    // the height does not depend on the parent.
    object.transform().SetPosition(Vector3::up() * static_cast<float>(region.Priority()) * 0.1f);
    object.transform().SetParent(&transform(), true);
    object.SetStatic(true);
    RegionCollider& collider = object.AddComponent<RegionCollider>();
    collider.RegisterRegionData(&region);
    Engine::Physics::SyncTransforms();  // the region rays of this very frame already meet it
    return &collider;
}
