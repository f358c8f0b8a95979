#pragma once
// The ground marker of a constructible cell: the building's icon drawn on the ground.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Texture.h"

class ConstructibleBuildingDisplay : public Engine::Behaviour {
public:
    // The marker's shader draws this texture property as the icon.
    static constexpr const char* kIconProperty = "_Icon";

    Engine::Ref<Engine::GameObject> groundObject;

    void SetIconTexture(Engine::Texture* texture);

private:
    BOOST_DESCRIBE_CLASS(ConstructibleBuildingDisplay, (Engine::Behaviour), (groundObject), (), ())
};
