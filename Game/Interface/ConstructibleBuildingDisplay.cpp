#include "Game/Interface/ConstructibleBuildingDisplay.h"

#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"

ENGINE_REGISTER_TYPE(ConstructibleBuildingDisplay, Engine::Behaviour, "ConstructibleBuildingDisplay")

// The marker's own material copies take the icon, so markers of different buildings never share one.
void ConstructibleBuildingDisplay::SetIconTexture(Engine::Texture* texture) {
    const Engine::GameObject* ground = groundObject.get();
    Engine::MeshRenderer* renderer = ground ? ground->GetComponent<Engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    for (Engine::Material* material : renderer->materials()) material->SetTexture(kIconProperty, texture);
}
