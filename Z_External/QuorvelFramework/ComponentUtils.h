#pragma once
// Get-or-add for callers outside the framework's helper namespace.
#include "Engine/Core/Behaviour.h"
#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"

class ComponentUtils {
public:
    ComponentUtils() = delete;

    template <class T>
    static T& GetOrAddComponent(Engine::GameObject& obj) {
        return Quorvel::Helper::GameObjectHelper::GetOrAddComponent<T>(obj);
    }
    // On the object that carries `behaviour`.
    template <class T>
    static T& GetOrAddComponent(Engine::Behaviour& behaviour) {
        return Quorvel::Helper::GameObjectHelper::GetOrAddComponent<T>(behaviour.gameObject());
    }
};
