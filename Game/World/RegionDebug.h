#pragma once
// Shows the name of the region a tracker stands in, "Null" outside every region.
#include <string>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Rendering/TextMesh.h"
#include "Game/World/RegionTracker.h"

class RegionDebug : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::TextMesh> textMesh;
    Engine::Ref<RegionTracker> regionTracker;

protected:
    void Update() override;

private:
    static inline const std::string kOutside = "Null";

    BOOST_DESCRIBE_CLASS(RegionDebug, (Engine::Behaviour), (textMesh, regionTracker), (), ())
};
