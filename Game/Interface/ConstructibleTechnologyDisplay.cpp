/*
 * Places a hologram of the technology on the marker's pivot and, for a locked one, swaps its
 * material and hides the ground display. Each call adds another hologram and removes none, so one
 * call per marker is expected.
 */
#include "Game/Interface/ConstructibleTechnologyDisplay.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/MeshRenderer.h"

ENGINE_REGISTER_TYPE(ConstructibleTechnologyDisplay, ConstructibleBuildingDisplay,
                     "ConstructibleTechnologyDisplay")

void ConstructibleTechnologyDisplay::SetHologramDisplay(const Engine::GameObject* hologramTemplate,
                                                        bool locked) {
    if (!hologramTemplate) {
        Engine::Console::LogError("No prefab to display for technology upgrade", this);
        return;
    }
    Engine::GameObject& hologram = Engine::Instantiate(*hologramTemplate, hologramPivot.get());
    // A buildable technology keeps the template's own materials and its ground display.
    if (!locked) return;
    if (auto* renderer = hologram.GetComponentInChildren<Engine::MeshRenderer>()) {
        Engine::Material* lockedLook = constructibleHologramMaterial.get();
        // Every slot is replaced, since a mesh with several materials would otherwise keep part of
        // its normal look.
        for (Engine::Ref<Engine::Material>& slot : renderer->sharedMaterials) slot = lockedLook;
    }
    if (Engine::GameObject* ground = groundDisplay.get()) ground->SetActive(false);
}
