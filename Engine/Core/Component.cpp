/*
 * Forwards a component's transform and tag queries to the object that owns it. The owner pointer
 * is null until GameObject sets it on adding the component, so these calls are not usable in a
 * component's constructor.
 */
#include "Engine/Core/Component.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace Engine {

Component::Component() {
    kind = ObjectKind::Component;
}
Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}
const std::string& Component::tag() const {
    return owner->tag();
}
bool Component::CompareTag(std::string_view value) const {
    return owner->CompareTag(value);
}

}  // namespace Engine
