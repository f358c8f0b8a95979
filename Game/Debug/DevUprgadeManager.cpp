/*
 * Returns the one holder of the developer upgrades and creates its object on demand, so callers
 * need not check for it.
 */
#include "Game/Debug/DevUprgadeManager.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(DevUprgadeManager, Engine::Behaviour, "DevUprgadeManager")

DevUprgadeManager& DevUprgadeManager::Get() {
    if (DevUprgadeManager* manager = IsValid() ? Instance() : nullptr) return *manager;
    return Engine::GameObject::Create("Generated_DevUpgradeManager").AddComponent<DevUprgadeManager>();
}
