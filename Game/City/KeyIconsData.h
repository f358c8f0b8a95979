#pragma once
// The icons of the biome keys, by key id, for the inventory displays.
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/Sprite.h"

class KeyIconsData : public Engine::Object {
public:
    struct KeyIcon {
        std::string keyId;
        Engine::Ref<Engine::Sprite> icon;

        BOOST_DESCRIBE_STRUCT(KeyIcon, (), (keyId, icon))
    };

    static constexpr const char* ResourcePath = "Quorvel/Icons/KeyIconsData";

    std::vector<KeyIcon> keyIcons;  // authored

    // Loaded from the resource store on first use; none when the asset does not exist.
    static KeyIconsData* Instance();
    // The icon of the first entry with that key id; none, with an error, when no entry has it.
    static Engine::Sprite* GetIcon(const std::string& id);

    BOOST_DESCRIBE_CLASS(KeyIconsData, (Engine::Object), (keyIcons), (), ())
};
