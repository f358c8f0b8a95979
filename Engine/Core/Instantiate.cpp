/*
 * Copies an object tree and returns the new root. CloneTree creates the objects and components
 * recursively and records each original with its copy in a map. CloneAndFind then places the root
 * and uses the map to redirect references and to find the copy of one requested component. All of
 * this happens while waking is deferred, so hooks run on a complete copy.
 */
#include "Engine/Core/Instantiate.h"

#include <unordered_map>

#include "Engine/Core/Console.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Reflection/TypeInfo.h"

namespace Engine {
namespace {

using CloneMap = std::unordered_map<const Object*, Object*>;

GameObject& CloneTree(const GameObject& src, Transform* parent, const std::string& name, CloneMap& map) {
    // Without a parent the copy becomes a root of the active scene, whichever scene the original
    // is in.
    GameObject& go = GameObject::Create(name, parent);
    map[&src] = &go;
    map[&src.transform()] = &go.transform();
    go.SetTag(src.tag());
    go.SetLayer(src.layer());
    go.SetStatic(src.isStatic());
    go.SetActive(src.activeSelf());
    go.transform().SetLocalPosition(src.transform().localPosition());
    go.transform().SetLocalRotation(src.transform().localRotation());
    go.transform().SetLocalScale(src.transform().localScale());
    for (const auto& c : src.components()) {
        // Create has already made the copy's transform, and an object takes only one; its local
        // pose was copied above.
        if (c.get() == &src.transform()) continue;
        const TypeInfo* type = TypeRegistry::Of(*c);
        if (!type || !type->create) {
            Console::LogError("Instantiate: component " + TypeRegistry::NameOf(*c) + " on '" + src.name() +
                                  "' is not a registered concrete type and is not copied",
                              &src);
            continue;
        }
        std::unique_ptr<Object> made = type->create();
        auto* copy = static_cast<Component*>(made.release());
        // Fields and the enabled flag are copied before the component is added, so it joins the
        // object in its final state.
        if (type->copyFields) type->copyFields(*copy, *c);
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour*>(copy)->SetEnabled(b->enabled());
        map[c.get()] = copy;
        // Ownership passes to the object here; the map keeps only a plain pointer.
        go.AddComponent(std::unique_ptr<Component>(copy));
    }
    // Children keep their names; only the root gets "(Clone)".
    for (Transform* child : src.transform().children())
        CloneTree(child->gameObject(), &go.transform(), child->gameObject().name(), map);
    return go;
}

}  // namespace

namespace detail {

// A given position needs a rotation too, as both are dereferenced together. The result is null
// when no component was asked for or the one asked for was not copied.
Component* CloneAndFind(const GameObject& original, const Component* find, Transform* parent,
                        bool worldPositionStays, const Vector3* position, const Quaternion* rotation,
                        GameObject** clone) {
    CloneMap map;
    GameObject* copy;
    {
        Lifecycle::DeferWake batch;  // the whole copy exists before any of it wakes
        copy = &CloneTree(original, parent, original.name() + "(Clone)", map);
        Transform& t = copy->transform();
        if (position) {
            t.SetPosition(*position);
            t.SetRotation(*rotation);
        } else if (!parent || worldPositionStays) {
            t.SetPosition(original.transform().position());
            t.SetRotation(original.transform().rotation());
        }
        // References that pointed inside the original tree now point at the copy.
        auto lookup = [&map](const Object* target) -> Object* {
            auto it = map.find(target);
            return it == map.end() ? nullptr : it->second;
        };
        // Runs after the whole tree is copied, since a component may refer to one cloned later,
        // and before the batch ends, so no hook sees an unmapped reference. The lookup answers
        // null for targets outside the tree.
        for (auto& [from, to] : map)
            if (const TypeInfo* type = TypeRegistry::Of(*to); type && type->remapReferences)
                type->remapReferences(*to, lookup);
    }
    *clone = copy;
    if (!find) return nullptr;
    auto it = map.find(find);
    return it == map.end() ? nullptr : static_cast<Component*>(it->second);
}

}  // namespace detail

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    GameObject* clone = nullptr;
    detail::CloneAndFind(original, nullptr, parent, worldPositionStays, nullptr, nullptr, &clone);
    return *clone;
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* clone = nullptr;
    // The true has no effect here, because a given position takes precedence.
    detail::CloneAndFind(original, nullptr, parent, true, &position, &rotation, &clone);
    return *clone;
}

}  // namespace Engine
