/*
 * Turns the first region handed to it into a mesh collider on its own game object, building the
 * mesh from its private copy rather than from the caller's data.
 */
#include "Game/World/RegionCollider.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Physics/MeshCollider.h"
#include "Game/World/RegionSettings.h"
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"

ENGINE_REGISTER_TYPE(RegionCollider, Engine::Behaviour, "RegionCollider")

void RegionCollider::RegisterRegionData(const ::RegionData* region) {
    if (!region || registered) return;
    regionData = *region;
    registered = true;
    mesh = regionData.GenerateRegionMesh(true);
    // The collider gets a bare pointer; this component keeps owning the mesh.
    gameObject().AddComponent<Engine::MeshCollider>().SetSharedMesh(mesh.get());
    GameObjectExtansion::SetLayer(gameObject(), RegionSettings::Instance().RegionMask(), false);
}
