#pragma once
// One hit handed to a character's TakeDamage: how much health it removes, whether it was critical, who
// dealt it, and a tag naming the source for the logs.
#include <cstdint>
#include <string>
#include <typeinfo>

#include <boost/describe.hpp>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"

class Damage {
public:
    enum class DamageType { Default = 0, Unblockable = 1, Fire = 2, Poison = 3 };
    enum class DamageBehaviour : int32_t { None = 0, KnockBack = 1, Poisonous = 4096, Inflamed = 8192 };
    BOOST_DESCRIBE_NESTED_ENUM(DamageType, Default, Unblockable, Fire, Poison)
    BOOST_DESCRIBE_NESTED_ENUM(DamageBehaviour, None, KnockBack, Poisonous, Inflamed)

    // An empty tag becomes the source's object name and ":" (nothing without a source), then the type's name.
    Damage(float damageCount, Engine::Object* source, bool criticalDamage = false,
           DamageType damageType = DamageType::Default, std::string damageTag = "",
           DamageBehaviour damageBehaviour = DamageBehaviour::None);

    float Count() const { return count; }
    DamageType Type() const { return type; }
    bool Critical() const { return critical; }
    DamageBehaviour Behaviour() const { return behaviour; }
    Engine::Object* Source() const { return source.get(); }
    // Built on first use, so that a hit nobody logs costs no text.
    const std::string& Tag() const;

    // "Damage:[5.00]Sword:Default".
    std::string ToString() const;

    // Whether the source is a T or derives from one; false without a source.
    template <class T>
    bool SourceTypeIs() const {
        return dynamic_cast<const T*>(source.get()) != nullptr;
    }

private:
    float count = 0.f;
    DamageType type = DamageType::Default;
    bool critical = false;
    DamageBehaviour behaviour = DamageBehaviour::None;
    Engine::Ref<Engine::Object> source;
    mutable std::string tag;
    mutable bool tagBuilt = false;
};
