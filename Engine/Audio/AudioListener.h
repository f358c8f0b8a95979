#pragma once
// The ears of the scene. Its pause and volume are global: pausing holds every source where it is. Spatial
// sources are heard from the first listener enabled.
#include "Engine/Core/Behaviour.h"

namespace Engine {

class AudioListener : public Behaviour {
public:
    static bool pause();
    static void SetPause(bool value);
    // Master volume, 0..1.
    static float volume();
    static void SetVolume(float value);

    ~AudioListener() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    BOOST_DESCRIBE_CLASS(AudioListener, (Behaviour), (), (), ())
};

}  // namespace Engine
