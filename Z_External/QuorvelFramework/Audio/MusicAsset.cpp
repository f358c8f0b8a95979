/*
 * Looks clips up by kind with a linear scan in which the first matching entry wins; HaveClipType
 * can be true while GetClip gives null, when that entry's clip is unset.
 */
#include "Z_External/QuorvelFramework/Audio/MusicAsset.h"

#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Quorvel::Audio::MusicAsset, Engine::Object, "Quorvel.Audio.MusicAsset")

namespace Quorvel::Audio {

bool MusicAsset::HaveClipType(ClipType type) const {
    for (const MusicClip& entry : clips)
        if (entry.type == type) return true;
    return false;
}

Engine::AudioClip* MusicAsset::GetClip(ClipType type) const {
    for (const MusicClip& entry : clips)
        if (entry.type == type) return entry.clip.get();
    return nullptr;
}

}  // namespace Quorvel::Audio
