#pragma once
// The ground marker of a cell where a technology can be built: the icon, and a hologram of the building,
// drawn in the locked material while it cannot be built yet.
#include <boost/describe.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Material.h"
#include "Game/Interface/ConstructibleBuildingDisplay.h"

class ConstructibleTechnologyDisplay : public ConstructibleBuildingDisplay {
public:
    Engine::Ref<Engine::GameObject> groundDisplay;
    Engine::Ref<Engine::Transform> hologramPivot;
    Engine::Ref<Engine::Material> constructibleHologramMaterial;

    void SetHologramDisplay(const Engine::GameObject* hologramTemplate, bool locked);

private:
    BOOST_DESCRIBE_CLASS(ConstructibleTechnologyDisplay, (ConstructibleBuildingDisplay),
                         (groundDisplay, hologramPivot, constructibleHologramMaterial), (), ())
};
