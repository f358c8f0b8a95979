/*
 * Repaints a renderer by replacing its whole list of shared materials with a named set. Awake has
 * to run before any painting: it records the lists that PaintMesh and ResetAll put back, and until
 * then those records are empty.
 */
#include "Game/Characters/ArmorPainter.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(ArmorPainter, Engine::Behaviour, "ArmorPainter")

void ArmorPainter::Awake() {
    for (RendererPainter& painter : renderers)
        if (Engine::Renderer* renderer = painter.renderer.get())
            painter.defaultMaterials = renderer->sharedMaterials;
}

void ArmorPainter::PaintMesh(RendererIdentifier identifier, std::string_view name) {
    const auto target =
        std::find_if(renderers.begin(), renderers.end(),
                     [identifier](const RendererPainter& p) { return p.identifier == identifier; });
    // An identifier that is not in the list, or whose renderer is gone, is ignored without a log.
    if (target == renderers.end()) return;
    Engine::Renderer* renderer = target->renderer.get();
    if (!renderer) return;
    // Tested before the sets are searched, so an authored set with this same name is not reached.
    if (name == DefaultPaint) {
        renderer->sharedMaterials = target->defaultMaterials;
        return;
    }
    const auto paint = std::find_if(painters.begin(), painters.end(),
                                    [name](const MaterialPainter& p) { return p.name == name; });
    // An unknown set name leaves the current materials in place.
    if (paint == painters.end()) {
        Engine::Console::LogError(
            "Unable to paint the armor : " + std::string(boost::describe::enum_to_string(identifier, "?")) +
                " with : " + std::string(name),
            this);
        return;
    }
    renderer->sharedMaterials = paint->materials;
}

void ArmorPainter::ResetAll() {
    for (RendererPainter& painter : renderers)
        if (Engine::Renderer* renderer = painter.renderer.get())
            renderer->sharedMaterials = painter.defaultMaterials;
}
