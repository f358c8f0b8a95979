#pragma once
// Swaps the materials of the armour and helmet meshes for named sets, and puts back the ones they woke with.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Renderer.h"

class ArmorPainter : public Engine::Behaviour {
public:
    enum class RendererIdentifier { Armor = 0, Helmet = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(RendererIdentifier, Armor, Helmet)

    // The name that restores the materials a renderer woke with.
    static inline const std::string DefaultPaint = "Default";

    struct RendererPainter {
        Engine::Ref<Engine::Renderer> renderer;
        RendererIdentifier identifier = RendererIdentifier::Armor;
        std::vector<Engine::Ref<Engine::Material>> defaultMaterials;  // copied when the painter wakes

        BOOST_DESCRIBE_CLASS(RendererPainter, (), (renderer, identifier), (), ())
    };
    struct MaterialPainter {
        std::string name;
        std::vector<Engine::Ref<Engine::Material>> materials;

        BOOST_DESCRIBE_CLASS(MaterialPainter, (), (name, materials), (), ())
    };

    // Authored.
    std::vector<RendererPainter> renderers;
    std::vector<MaterialPainter> painters;

    void PaintMesh(RendererIdentifier identifier, std::string_view name);
    void ResetMesh(RendererIdentifier identifier) { PaintMesh(identifier, DefaultPaint); }
    void ResetAll();

    void Awake() override;

    BOOST_DESCRIBE_CLASS(ArmorPainter, (Engine::Behaviour), (renderers, painters), (), ())
};
