/*
 * Keeps a list of the nodes inside a trigger sphere and hits them on demand. OnTriggerEnter and
 * OnTriggerExit maintain the list and raise the start and finish events. Harvest takes a snapshot
 * of the valid entries, hits each for one point and drops those that became empty. What counts as
 * valid depends on the node's type and on the kinds registered through AddHarvestableResource.
 * HarvesterAnimatorListener passes a hit on to a Harvester among its children and adds haptics.
 */
#include "Game/City/Harvester.h"

#include <algorithm>
#include <limits>

#include "Engine/Core/Console.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Harvester, Engine::Behaviour, "Harvester")
ENGINE_REGISTER_TYPE(HarvesterAnimatorListener, Engine::Behaviour, "HarvesterAnimatorListener")

void Harvester::Awake() {
    SetProperties(radius);
}

// Can be called again to change the reach: it reuses the held collider, then one already on the
// object, and adds one only when both are missing.
void Harvester::SetProperties(float newRadius) {
    radius = newRadius;
    Engine::SphereCollider* sphere = sphereCollider.get();
    if (!sphere) sphere = gameObject().GetComponent<Engine::SphereCollider>();
    if (!sphere) sphere = &gameObject().AddComponent<Engine::SphereCollider>();
    sphereCollider = sphere;
    sphere->SetRadius(radius);
    // As a trigger the sphere reports overlaps without pushing anything away.
    sphere->SetIsTrigger(true);
}

void Harvester::AddHarvestableResource(Resource::ResourceType type) {
    // Keeps each kind once, so adding the same list again changes nothing.
    if (std::find(harvestableResources.begin(), harvestableResources.end(), type) ==
        harvestableResources.end())
        harvestableResources.push_back(type);
}

void Harvester::AddHarvestableResources(const std::vector<Resource::ResourceType>& types) {
    for (Resource::ResourceType type : types) AddHarvestableResource(type);
}

bool Harvester::IsValid(const Harvestable& harvestable) const {
    // ResourceType() gives InvalidResource for any node that is not a ResourceContainer, so this
    // test is about resource kinds alone.
    const Resource::ResourceType type = harvestable.ResourceType();
    return std::find(harvestableResources.begin(), harvestableResources.end(), type) !=
           harvestableResources.end();
}

bool Harvester::IsValidInReach(const Harvestable& harvestable) const {
    // A disabled node stays in the list but does not count as valid while it is off.
    if (!harvestable.isActiveAndEnabled()) return false;
    switch (harvestable.Type()) {
        case Harvestable::HarvestableType::OpponentBuilding:
            // Buildings can be hit whatever kinds are registered, while a container needs a
            // registered kind. The type Other is never valid.
            return true;
        case Harvestable::HarvestableType::ResourceContainer:
            return IsValid(harvestable);
        default:
            return false;
    }
}

bool Harvester::Contains(const Harvestable& harvestable) const {
    return std::any_of(harvestables.begin(), harvestables.end(),
                       [&](const Engine::Ref<Harvestable>& held) { return held.get() == &harvestable; });
}

std::vector<Harvestable*> Harvester::Harvestables() const {
    return GetReachableHarvestables(false);
}

std::vector<Harvestable*> Harvester::GetReachableHarvestables(bool validOnly) const {
    std::vector<Harvestable*> out;
    // References to nodes that no longer exist are skipped, not removed, so the result can be
    // shorter than the list.
    for (const Engine::Ref<Harvestable>& held : harvestables)
        if (Harvestable* harvestable = held.get();
            harvestable && (!validOnly || IsValidInReach(*harvestable)))
            out.push_back(harvestable);
    return out;
}

bool Harvester::ReachingHarvestables() const {
    return std::any_of(harvestables.begin(), harvestables.end(),
                       [&](const Engine::Ref<Harvestable>& held) { return held && IsValidInReach(*held); });
}

bool Harvester::ReachingInvalidHarvestable() const {
    // True as soon as one listed node fails the test, even if others in reach are valid.
    return std::any_of(harvestables.begin(), harvestables.end(),
                       [&](const Engine::Ref<Harvestable>& held) { return held && !IsValidInReach(*held); });
}

std::vector<Harvestable*> Harvester::GetInvalidHarvestables() const {
    std::vector<Harvestable*> out;
    ForEachInvalidHarvestable([&out](Harvestable& harvestable) { out.push_back(&harvestable); });
    return out;
}

Resource::ResourceType Harvester::GetHarvestableResource() const {
    // Kinds in the order first met, with their counts; a tie goes to the kind met first.
    std::vector<std::pair<Resource::ResourceType, int>> counts;
    // Only valid nodes are counted, so an unregistered kind cannot win however many of its nodes
    // are near.
    for (Harvestable* harvestable : GetReachableHarvestables(true)) {
        const Resource::ResourceType kind = harvestable->ResourceType();
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& entry) { return entry.first == kind; });
        if (it == counts.end())
            counts.emplace_back(kind, 1);
        else
            ++it->second;
    }
    Resource::ResourceType best = Resource::InvalidResource;
    int bestCount = 0;
    for (const auto& [kind, count] : counts)
        if (count > bestCount) {
            best = kind;
            bestCount = count;
        }
    return best;
}

Harvestable* Harvester::RetrieveHarvestable(const Engine::GameObject& object) {
    // The collider may sit on a child such as the model, so the node is looked for up the
    // hierarchy.
    return object.GetComponentInParent<Harvestable>(true);
}

void Harvester::OnTriggerEnter(Engine::Collider& other) {
    Harvestable* harvestable = RetrieveHarvestable(other.gameObject());
    if (!harvestable) return;
    // Asked before the new node is added, since it would otherwise count itself. When something
    // valid is already in reach, the node joins the list without a second start event.
    if (ReachingHarvestables()) {
        if (!Contains(*harvestable)) harvestables.emplace_back(harvestable);
        return;
    }
    const bool valid = IsValid(*harvestable);
    // A node with several colliders enters more than once but is listed once.
    if (!Contains(*harvestable)) harvestables.emplace_back(harvestable);
    if (valid) OnStartDetectHarvestable.Raise();
}

void Harvester::OnTriggerExit(Engine::Collider& other) {
    Harvestable* harvestable = RetrieveHarvestable(other.gameObject());
    if (!harvestable) return;
    auto it = std::find_if(harvestables.begin(), harvestables.end(),
                           [&](const Engine::Ref<Harvestable>& held) { return held.get() == harvestable; });
    if (it != harvestables.end())
        harvestables.erase(it);
    else
        Engine::Console::LogWarning("Harvestable " + other.gameObject().name() +
                                    " not detected on trigger enter");
    // Detection finishes only when the list is empty, so nodes that cannot be harvested also hold
    // the event back.
    if (harvestables.empty()) OnFinishDetectHarvestable.Raise();
}

void Harvester::Harvest() {
    // Without sorting, nodes are hit in the order in which they were listed.
    Harvest(transform().position(), false);
}

void Harvester::Harvest(Engine::Vector3 harvesterPosition) {
    Harvest(harvesterPosition, true);
}

void Harvester::Harvest(Engine::Vector3 position, bool sort) {
    // A separate list is needed because the loop below erases from harvestables while it runs.
    std::vector<Harvestable*> targets = GetReachableHarvestables(true);
    if (sort) {
        auto distance = [&](const Harvestable* harvestable) {
            return harvestable ? Engine::Vector3::Distance(position, harvestable->transform().position())
                               : std::numeric_limits<float>::infinity();
        };
        // Nearest first; the stable sort keeps nodes at equal distance in list order. The order
        // decides whose pickups and events come first, not who is hit, since every target takes
        // its point.
        std::stable_sort(targets.begin(), targets.end(), [&](const Harvestable* a, const Harvestable* b) {
            return distance(a) < distance(b);
        });
    }
    for (Harvestable* target : targets) {
        // Listeners called by Hit may destroy the node, so it is reached afterwards through a
        // reference that can report this, not through the raw pointer.
        Engine::Ref<Harvestable> hit = target;
        target->Hit(1, this);
        // A node that had 1 point left in its last state is empty now and leaves the list at once,
        // without waiting for a trigger exit. One with points left stays for the next call.
        if (Harvestable* live = hit.get(); live && live->IsEmpty())
            harvestables.erase(
                std::remove_if(harvestables.begin(), harvestables.end(),
                               [&](const Engine::Ref<Harvestable>& held) { return held.get() == live; }),
                harvestables.end());
    }
    // Raised after the loop, so clearing several nodes in one call gives a single event.
    if (harvestables.empty()) OnFinishDetectHarvestable.Raise();
}

void HarvesterAnimatorListener::Awake() {
    harvester = gameObject().GetComponentInChildren<Harvester>(true);
}

void HarvesterAnimatorListener::HarvestHit() {
    // The haptics below do not depend on this: they are triggered even when no Harvester was found
    // or nothing was in reach.
    if (Harvester* reach = harvester.get()) reach->Harvest();
    if (Quorvel::Mobile::HapticsManager::IsValid())
        Quorvel::Mobile::HapticsManager::Instance()->Trigger(harvestHaptics);
    else
        Engine::Console::LogError("No valid HapticsManager present.", &gameObject());
}
