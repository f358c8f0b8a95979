/*
 * Stores a hit's values and builds its log text, composing a missing tag the first time it is
 * asked for and keeping the result.
 */
#include "Game/Characters/Damage.h"

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Core/Text.h"

namespace {

// The name of the object that dealt the hit: a component's object, or the object itself.
std::string SourceName(const Engine::Object* source) {
    if (!source) return {};
    if (const auto* component = dynamic_cast<const Engine::Component*>(source))
        return component->gameObject().name();
    return source->name();
}

}  // namespace

// Members are initialised in declaration order, so tag is already filled when tagBuilt checks it.
Damage::Damage(float damageCount, Engine::Object* damageSource, bool criticalDamage, DamageType damageType,
               std::string damageTag, DamageBehaviour damageBehaviour)
    : count(damageCount),
      type(damageType),
      critical(criticalDamage),
      behaviour(damageBehaviour),
      source(damageSource),
      tag(std::move(damageTag)),
      tagBuilt(!tag.empty()) {}

const std::string& Damage::Tag() const {
    if (!tagBuilt) {
        tagBuilt = true;
        // If the source is gone by the first call, the tag is the type's name alone, and it stays
        // so afterwards.
        if (const Engine::Object* from = source.get()) tag = SourceName(from) + ":";
        tag += boost::describe::enum_to_string(type, "Default");
    }
    return tag;
}

std::string Damage::ToString() const {
    return "Damage:[" + Engine::Text::Format(count, "F2") + "]" + Tag();
}
