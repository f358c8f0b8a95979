#pragma once
// A flat polyline over the screen, drawn in the immediate-mode interface pass in one colour, from pixel or
// normalised screen coordinates, optionally closed into a loop.
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Rendering/Material.h"

namespace Quorvel::Rendering {

class LineRenderer2D : public Engine::Behaviour {
public:
    enum class EWorldSpace { eNormal = 0, eScreenSize = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(EWorldSpace, eNormal, eScreenSize)

    std::vector<Engine::Vector2> positions;
    bool loop = false;
    Engine::Color color = Engine::Color::black();
    Engine::Ref<Engine::Material> material;  // made at start when none is set
    EWorldSpace worldSpace = EWorldSpace::eScreenSize;

    void LoadResources();
    Engine::Vector2 ConvertPosition(Engine::Vector2 pos) const;
    void Render();

    void Start() override;
    void OnGUI() override;

private:
    std::unique_ptr<Engine::Material> ownMaterial;

    BOOST_DESCRIBE_CLASS(LineRenderer2D, (Engine::Behaviour), (positions, loop, color, material, worldSpace),
                         (), ())
};

}  // namespace Quorvel::Rendering
