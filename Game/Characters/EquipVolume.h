#pragma once
// A trigger that hands its equipment to whoever walks in with an equipment manager: the hero also comes to
// own held equipment through his switcher. It stays active and acts on every entry.
#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Game/Characters/Equipment.h"

namespace Engine {
class Collider;
}

class EquipVolume : public Engine::Behaviour {
public:
    static inline const char* const EquipSound = "EquipGear";

    Engine::Ref<Equipment> toEquip;  // authored, or set when the volume is made

    Equipment* ToEquip() const { return toEquip.get(); }
    void InitializeEquipVolume(Equipment* equipment) { toEquip = equipment; }

    void OnTriggerEnter(Engine::Collider& other) override;

    BOOST_DESCRIBE_CLASS(EquipVolume, (Engine::Behaviour), (toEquip), (), ())
};
