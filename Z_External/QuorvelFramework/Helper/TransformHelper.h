#pragma once
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace Quorvel::Helper {

class TransformHelper {
public:
    TransformHelper() = delete;

    // Local scale such that the world scale is `scale` (the parent's world scale divided out).
    static void SetWorldScale(Engine::Transform& transform, Engine::Vector3 scale) {
        const Engine::Transform* parent = transform.parent();
        if (!parent) {
            transform.SetLocalScale(scale);
            return;
        }
        const Engine::Vector3 p = parent->lossyScale();
        transform.SetLocalScale({scale.x / p.x, scale.y / p.y, scale.z / p.z});
    }
};

}  // namespace Quorvel::Helper
