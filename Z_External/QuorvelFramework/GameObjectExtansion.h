#pragma once
// Putting an object, and optionally its whole hierarchy, on a layer named by a mask.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"

class GameObjectExtansion {
public:
    GameObjectExtansion() = delete;

    // The layer is the mask's highest set bit (callers pass the mask of one layer). With setChildsLayer every
    // object below, inactive ones included, moves too. An empty mask changes nothing and warns.
    static void SetLayer(Engine::GameObject& obj, Engine::LayerMask layerMask, bool setChildsLayer);
};
