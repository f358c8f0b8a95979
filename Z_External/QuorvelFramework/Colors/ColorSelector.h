#pragma once
// Takes a colour from a named palette when it starts and paints its target: the colour properties of the
// target renderer's materials, and its UI graphic.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Reflection/MemberAttributes.h"

namespace Quorvel::Colors {

class ColorSelector : public Engine::Behaviour {
public:
    std::string colorName = "DefaultColor";
    bool forceSelectRandomColor = false;
    bool setupOnStart = true;
    // Colour properties to set; none means each material's main colour.
    std::vector<std::string> materialParameters;
    bool applyOnAllMaterials = false;
    Engine::Ref<Engine::GameObject> targettedObject;  // the component's own object when empty

    const std::string& ColorName() const { return colorName; }
    bool ForceRandomColor() const { return forceSelectRandomColor; }

    void Initialize();
    void ApplyColor(Engine::Color color);

    void Awake() override { Initialize(); }
    void Start() override;
    void OnDestroy() override;

    static std::vector<Engine::MemberAttributes> DescribeAttributes();

    BOOST_DESCRIBE_CLASS(ColorSelector, (Engine::Behaviour),
                         (colorName, forceSelectRandomColor, setupOnStart, materialParameters,
                          applyOnAllMaterials, targettedObject),
                         (), ())
};

}  // namespace Quorvel::Colors
