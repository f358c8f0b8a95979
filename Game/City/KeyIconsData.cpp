/*
 * Finds a key's icon by scanning one shared asset, which is loaded on demand.
 */
#include "Game/City/KeyIconsData.h"

#include "Engine/Core/Console.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Resources/Resources.h"

ENGINE_REGISTER_TYPE(KeyIconsData, Engine::Object, "KeyIconsData")

namespace {
Engine::Ref<KeyIconsData> instance;
}

KeyIconsData* KeyIconsData::Instance() {
    // A failed load leaves the reference empty, so the next call tries again.
    if (!instance) instance = Engine::Resources::Load<KeyIconsData>(ResourcePath);
    return instance.get();
}

Engine::Sprite* KeyIconsData::GetIcon(const std::string& id) {
    if (const KeyIconsData* icons = Instance())
        for (const KeyIcon& entry : icons->keyIcons)
            if (entry.keyId == id) return entry.icon.get();
    // Reached both when the asset is missing and when no entry matches.
    Engine::Console::LogError("No icon found for key of id \"" + id + "\"");
    return nullptr;
}
