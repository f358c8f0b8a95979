#pragma once
// The locked bubble of a biome door, shown while the hero stands near the door without its key.
#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/UI/Image.h"
#include "Game/Interface/BubbleDisplay.h"
#include "Game/Scenario/BiomeDoor.h"

class LockedDoorDisplay : public BubbleDisplay {
public:
    Engine::Ref<BiomeDoor> door;
    Engine::Ref<Engine::Image> keyImage;  // authored layouts leave it empty

    void Start() override;
    void OnDestroy() override;

    // Called after each show; the bubble has no key picture to put in `keyImage`.
    void SetKeyIcon() {}

private:
    void OnApproachWithoutKey();
    BubbleDisplay* Bubble() { return this; }

    BOOST_DESCRIBE_CLASS(LockedDoorDisplay, (BubbleDisplay), (door, keyImage), (), ())
};
