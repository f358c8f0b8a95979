/*
 * Edits and searches scene objects: strips or switches components, walks hierarchies, finds
 * objects by name or path and duplicates bare hierarchies. Component removal ends in
 * DestroyComponent, which picks immediate or deferred destruction, and the bulk operations gather
 * raw pointers first so that they don't walk a list they are changing. The recursive walks rely on
 * transforms surviving component removal. No state is kept between calls; what happens depends on
 * the objects passed in.
 */
#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"

#include <cctype>
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Scene.h"
#include "Engine/Rendering/Renderer.h"

namespace Quorvel::Helper {

using Engine::Component;
using Engine::GameObject;
using Engine::Transform;

void GameObjectHelper::DestroyComponent(Component& component, bool destroyImmediate) {
    // With immediate destruction the reference is dead once this returns, so callers must not
    // touch the component again.
    if (destroyImmediate)
        Engine::DestroyImmediate(component);
    else
        Engine::Destroy(component);
}

void GameObjectHelper::RemoveAllComponents(GameObject& obj, bool destroyImmediate) {
    // A snapshot: immediate destruction changes the list under us.
    std::vector<Component*> components;
    // The transform is filtered out because the hierarchy walks still need it to reach the
    // children after this call.
    for (const auto& component : obj.components())
        if (!dynamic_cast<Transform*>(component.get())) components.push_back(component.get());
    for (Component* component : components) DestroyComponent(*component, destroyImmediate);
}

void GameObjectHelper::RemoveAllComponentsInHierarchy(GameObject& obj, bool destroyImmediate) {
    RemoveAllComponents(obj, destroyImmediate);
    // Children are read after the object's own components are gone, which works because its
    // transform was kept.
    for (Transform* child : GetChildren(obj))
        RemoveAllComponentsInHierarchy(child->gameObject(), destroyImmediate);
}

void GameObjectHelper::RemoveAllComponentInHierarchy(GameObject& obj, const ComponentType& componentType,
                                                     bool destroyImmediate) {
    std::vector<Component*> found;
    // The false argument leaves out inactive objects, so a matching component on one of them
    // survives this call.
    for (Component* component : obj.GetComponentsInChildren<Component>(false))
        if (componentType.Matches(*component)) found.push_back(component);
    for (Component* component : found) DestroyComponent(*component, destroyImmediate);
}

void GameObjectHelper::RemoveAllComponentsInHierarchyWithPriorityOrder(
    GameObject& obj, std::span<const ComponentType> priority, bool destroyImmediate) {
    // Each kind is swept through the whole hierarchy before the next: for {A, B}, every active A
    // goes, then every active B. The final pass walks the children whatever their active state, so
    // it also takes listed kinds that the sweeps passed over on inactive objects.
    for (const ComponentType& type : priority) RemoveAllComponentInHierarchy(obj, type, destroyImmediate);
    RemoveAllComponentsInHierarchy(obj, destroyImmediate);
}

void GameObjectHelper::SetComponentEnabled(Component* component, bool enabled) {
    if (!component) return;
    // The two families are tested separately because each has its own SetEnabled; the casts go by
    // runtime type, so derived kinds are covered.
    if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(component)) {
        behaviour->SetEnabled(enabled);
        return;
    }
    if (auto* renderer = dynamic_cast<Engine::Renderer*>(component)) {
        renderer->SetEnabled(enabled);
        return;
    }
    Quorvel::detail::LogWarning("GameObjectUtils", "Can't set enable <" +
                                                       Engine::TypeRegistry::NameOf(*component) + "> on " +
                                                       component->gameObject().name());
}

void GameObjectHelper::SetComponentsEnabled(GameObject& obj, const ComponentType& type, bool enabled) {
    std::vector<Component*> matching;
    // Matches are gathered before any switch is set, so the component list is not being iterated
    // while SetEnabled runs.
    for (const auto& component : obj.components())
        if (type.Matches(*component)) matching.push_back(component.get());
    for (Component* component : matching) SetComponentEnabled(component, enabled);
}

void GameObjectHelper::SetComponentsEnabled(GameObject& obj, bool enabled,
                                            std::span<const ComponentType> types) {
    for (const ComponentType& type : types) SetComponentsEnabled(obj, type, enabled);
}

bool GameObjectHelper::IsPrefab(const GameObject& obj) {
    // The null test must come first: an object without a scene has nothing to ask isLoaded of.
    return obj.scene() == nullptr || !obj.scene()->isLoaded();
}

std::vector<Transform*> GameObjectHelper::GetChildren(const GameObject& obj) {
    // Returned by value, so callers can loop over the result while the hierarchy itself changes.
    // The pointers don't own the children.
    return obj.transform().children();
}

void GameObjectHelper::DestroyChildren(GameObject& obj) {
    for (Transform* child : GetChildren(obj)) Engine::Destroy(child->gameObject());
}

bool GameObjectHelper::IsChild(const GameObject& obj, const GameObject& supposedRoot) {
    return obj.transform().IsChildOf(supposedRoot.transform());
}

void GameObjectHelper::ApplyOnHierarchy(GameObject& obj, const std::function<void(GameObject&)>& action) {
    action(obj);
    // The child list is taken after the action has run on obj, so children it adds are visited and
    // those it detaches are not. The list is then fixed: an action must not immediately destroy a
    // sibling still waiting its turn.
    for (Transform* child : GetChildren(obj)) ApplyOnHierarchy(child->gameObject(), action);
}

Transform& GameObjectHelper::CopyHierarchyOnly(const GameObject& obj, Transform* parent) {
    GameObject& copy = GameObject::Create(obj.name(), parent);
    const Transform& source = obj.transform();
    Transform& target = copy.transform();
    // Local values are copied, so under a parent placed elsewhere the copy keeps its shape but
    // ends up with a different world pose.
    target.SetLocalPosition(source.localPosition());
    target.SetLocalRotation(source.localRotation());
    target.SetLocalScale(source.localScale());
    for (Transform* child : source.children()) CopyHierarchyOnly(child->gameObject(), &target);
    return target;
}

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The size check above keeps b[i] in range. The casts matter because std::tolower is undefined
    // for negative char values other than EOF; comparison is byte by byte.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Matches obj against segment `index` and, below it, the following segments.
GameObject* MatchPath(GameObject& obj, const std::vector<std::string_view>& segments, size_t index) {
    // Needs index < segments.size(); the recursion keeps to this because it stops at the last
    // segment.
    if (obj.name() != segments[index]) return nullptr;
    if (index + 1 == segments.size()) return &obj;
    // A failed branch falls through to the next sibling. For "Root/Arm/Hand" with two children
    // named Arm, where only the second holds Hand, the first returns null and the second is still
    // tried.
    for (Transform* child : obj.transform().children())
        if (GameObject* found = MatchPath(child->gameObject(), segments, index + 1)) return found;
    return nullptr;
}
}  // namespace

GameObject* GameObjectHelper::GetChildWithName(const GameObject& root, std::string_view name, bool strict) {
    for (Transform* child : root.transform().children()) {
        const std::string& childName = child->gameObject().name();
        if (strict ? childName == name : SameIgnoringCase(childName, name)) return &child->gameObject();
    }
    return nullptr;
}

GameObject* GameObjectHelper::FindGameObjectFromRoot(GameObject& root, std::string_view path) {
    if (path.empty()) return &root;
    std::vector<std::string_view> segments;
    // Splits on every slash and keeps empty pieces: "Root/Arm" gives "Root" and "Arm", "/Arm"
    // gives "" and "Arm", and "Arm/" ends in an empty segment that only an object with an empty
    // name can match. The segments are views into path, valid while its characters live.
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        segments.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A non-empty first segment must match root's own name. An empty one comes from a leading
    // slash, so root's name is ignored and each child is matched from segment 1.
    if (!segments[0].empty()) return MatchPath(root, segments, 0);
    if (segments.size() < 2) return nullptr;
    for (Transform* child : root.transform().children())
        if (GameObject* found = MatchPath(child->gameObject(), segments, 1)) return found;
    return nullptr;
}

GameObject* GameObjectHelper::FindGameObjectByName(const GameObject& obj, std::string_view name) {
    // Each child's whole subtree is searched before its next sibling. If the first child A
    // contains an X and the second child is itself named X, the deeper one under A is returned.
    for (Transform* child : obj.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* found = FindGameObjectByName(child->gameObject(), name)) return found;
    }
    return nullptr;
}

bool GameObjectHelper::ContainsComponents(const GameObject& obj, std::span<const ComponentType> types) {
    for (const ComponentType& type : types) {
        // Each kind is looked up afresh over all components, so one component can satisfy several
        // of the requested kinds.
        bool present = false;
        for (const auto& component : obj.components())
            if (type.Matches(*component)) {
                present = true;
                break;
            }
        if (!present) return false;
    }
    return true;
}

}  // namespace Quorvel::Helper
