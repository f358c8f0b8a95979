/*
 * Checks scene helpers against one small object tree: lookup by name and path, searching, adding,
 * removing, enabling and copying components, layers and world scale; a separate test covers the
 * text form of a time in seconds. The tree is rebuilt for each test, so a test may freely take it
 * apart. Deferred removals need a Step before their result shows, while those asked to act at once
 * are checked directly. The repeated name Pivot and the one inactive object make search order and
 * the treatment of inactive objects visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/ComponentUtils.h"
#include "Z_External/QuorvelFramework/GameObjectExtansion.h"
#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"
#include "Z_External/QuorvelFramework/Helper/TimeHelper.h"
#include "Z_External/QuorvelFramework/Helper/TransformHelper.h"

namespace {

using Engine::GameObject;
using Quorvel::Helper::ComponentType;
using Quorvel::Helper::GameObjectHelper;

struct Marker : Engine::Behaviour {};
struct Other : Engine::Behaviour {};
// A component without an enabled switch of its own, like a rigid body.
struct Body : Engine::Component {};

struct Stats : Engine::Behaviour {
    int health = 10;
    std::string title = "none";
    int runtimeOnly = 0;
    // Only health and title are listed, so code that walks this description does not see
    // runtimeOnly.
    BOOST_DESCRIBE_CLASS(Stats, (Engine::Behaviour), (health, title), (), ())
};

}  // namespace

// The macro is used at global scope, so the unnamed namespace is closed before it and opened again
// after it; Stats can still be named directly within this file.
ENGINE_REGISTER_TYPE(Stats, Engine::Behaviour, "Tests.Stats")

namespace {

// Root
//   Pivot (Marker)
//     Hand (Marker)
//   Arm (Other)
//     Pivot (Marker, inactive)
class SceneHelpers : public Engine::Testing::World {
protected:
    void SetUp() override {
        World::SetUp();
        root = &Make("Root");
        // Pivot is created before Arm and so becomes the first child; the expected search and
        // visiting orders rely on this.
        pivot = &Make("Pivot", &root->transform());
        hand = &Make("Hand", &pivot->transform());
        arm = &Make("Arm", &root->transform());
        deepPivot = &Make("Pivot", &arm->transform());
        pivot->AddComponent<Marker>();
        hand->AddComponent<Marker>();
        arm->AddComponent<Other>();
        deepPivot->AddComponent<Marker>();
        // The one inactive object in the tree, which makes the Marker counts with and without
        // inactive objects differ by one, 3 against 2.
        deepPivot->SetActive(false);
    }
    // These raw pointers are not cleared when a test destroys an object, so such a test has to
    // watch it through a Ref.
    GameObject *root, *pivot, *hand, *arm, *deepPivot;
};

TEST_F(SceneHelpers, FindingByNameAndPath) {
    EXPECT_EQ(GameObjectHelper::GetChildWithName(*root, "Pivot"), pivot);
    EXPECT_EQ(GameObjectHelper::GetChildWithName(*root, "pivot", false), pivot);
    EXPECT_EQ(GameObjectHelper::GetChildWithName(*root, "pivot", true), nullptr);
    EXPECT_EQ(GameObjectHelper::GetChildWithName(*root, "Hand"), nullptr);  // grandchildren are never found

    struct PathCase {
        const char* path;
        GameObject* expected;
    };
    // The first segment has to be root's own name, unless a leading slash leaves it empty and the
    // path goes on below root. An empty path gives root itself, and a trailing slash adds an empty
    // last segment that matches no child.
    const PathCase paths[] = {
        {"", root},
        {"Root", root},
        {"Root/Arm/Pivot", deepPivot},
        {"Root/Pivot/Hand", hand},
        {"/Arm/Pivot", deepPivot},
        {"/Pivot", pivot},
        {"Arm/Pivot", nullptr},  // the first segment names root itself
        {"Root/Hand", nullptr},
        {"Root/Arm/", nullptr},
    };
    for (const PathCase& c : paths)
        EXPECT_EQ(GameObjectHelper::FindGameObjectFromRoot(*root, c.path), c.expected) << c.path;

    EXPECT_EQ(GameObjectHelper::FindGameObjectByName(*root, "Hand"), hand);
    EXPECT_EQ(GameObjectHelper::FindGameObjectByName(*root, "Pivot"), pivot);  // depth first, parents first
    EXPECT_EQ(GameObjectHelper::FindGameObjectByName(*root, "Root"),
              nullptr);  // the object itself is excluded
    EXPECT_TRUE(GameObjectHelper::IsChild(*hand, *root));
    // An object counts as its own child here, whereas FindGameObjectByName leaves the starting
    // object out.
    EXPECT_TRUE(GameObjectHelper::IsChild(*root, *root));
    EXPECT_FALSE(GameObjectHelper::IsChild(*root, *hand));
    EXPECT_EQ(GameObjectHelper::GetChildren(*root),
              (std::vector<Engine::Transform*>{&pivot->transform(), &arm->transform()}));
}

TEST_F(SceneHelpers, ComponentsOnChildrenAndHierarchies) {
    EXPECT_EQ(GameObjectHelper::GetComponentInChildrenExclusive<Other>(*root), arm->GetComponent<Other>());
    EXPECT_EQ(GameObjectHelper::GetComponentInChildrenExclusive<Marker>(*root),
              pivot->GetComponent<Marker>());
    EXPECT_EQ(GameObjectHelper::GetComponentInChildrenExclusive<Other>(*arm), nullptr);  // not itself
    EXPECT_EQ(GameObjectHelper::GetComponentInChildrenExclusive<Marker>(*hand), nullptr);

    // The object's own component comes first and is listed once.
    const auto active = GameObjectHelper::GetAllComponentsInObjectAndChildren<Marker>(*pivot);
    EXPECT_EQ(active, (std::vector<Marker*>{pivot->GetComponent<Marker>(), hand->GetComponent<Marker>()}));
    // By default inactive objects are skipped, so deepPivot is missing from the two and the flag
    // adds it as the third. FindObjectsOfType below has the opposite default.
    EXPECT_EQ(GameObjectHelper::GetAllComponentsInObjectAndChildren<Marker>(*root).size(), 2u);
    EXPECT_EQ(GameObjectHelper::GetAllComponentsInObjectAndChildren<Marker>(*root, true).size(), 3u);

    EXPECT_EQ(GameObjectHelper::FindObjectOfType<Other>(), arm->GetComponent<Other>());
    EXPECT_EQ(GameObjectHelper::FindObjectsOfType<Marker>().size(), 3u);  // inactive ones included by default
    EXPECT_EQ(GameObjectHelper::FindObjectsOfType<Marker>(false).size(), 2u);

    const ComponentType markerAndOther[] = {ComponentType::Of<Marker>(), ComponentType::Of<Other>()};
    EXPECT_TRUE(GameObjectHelper::ContainsComponents(*pivot, std::span(markerAndOther, 1)));
    // Every listed type has to be present: Pivot has a Marker but no Other. An empty list asks for
    // nothing and is therefore met.
    EXPECT_FALSE(GameObjectHelper::ContainsComponents(*pivot, markerAndOther));
    EXPECT_TRUE(GameObjectHelper::ContainsComponents(*pivot, {}));
    arm->AddComponent<Marker>();
    EXPECT_TRUE(GameObjectHelper::ContainsComponents(*arm, markerAndOther));
}

TEST_F(SceneHelpers, GetOrAddAndRemove) {
    Other& added = GameObjectHelper::GetOrAddComponent<Other>(*pivot);
    // The addresses are compared because a second component of the same type would look just the
    // same; the existing instance has to come back, whichever helper is asked.
    EXPECT_EQ(&GameObjectHelper::GetOrAddComponent<Other>(*pivot), &added);
    EXPECT_EQ(&ComponentUtils::GetOrAddComponent<Other>(*pivot->GetComponent<Marker>()), &added);
    EXPECT_EQ(&ComponentUtils::GetOrAddComponent<Marker>(*pivot), pivot->GetComponent<Marker>());
    EXPECT_EQ(pivot->GetComponents<Other>().size(), 1u);

    // The flag removes the component at once, so no Step is needed before looking. The next call
    // finds nothing left to remove and returns false.
    EXPECT_TRUE(GameObjectHelper::RemoveComponent<Other>(*pivot, true));
    EXPECT_EQ(pivot->GetComponent<Other>(), nullptr);
    EXPECT_FALSE(GameObjectHelper::RemoveComponent<Other>(*pivot));
    // Without the flag, true means that a component was found and marked for removal, not that it
    // is already gone.
    EXPECT_TRUE(GameObjectHelper::RemoveComponent<Marker>(*pivot));
    EXPECT_NE(pivot->GetComponent<Marker>(), nullptr);  // deferred to the end of the frame
    Step();
    EXPECT_EQ(pivot->GetComponent<Marker>(), nullptr);
}

TEST_F(SceneHelpers, RemovingComponentsAcrossTheHierarchy) {
    // The extra components show that removal by type leaves the others alone: Other is still there
    // after Marker and then Body have been removed.
    hand->AddComponent<Other>();
    hand->AddComponent<Body>();
    GameObjectHelper::RemoveAllComponentInHierarchy<Marker>(*root, true);
    EXPECT_EQ(pivot->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(hand->GetComponent<Marker>(), nullptr);
    EXPECT_NE(deepPivot->GetComponent<Marker>(), nullptr);  // inactive objects are skipped

    const ComponentType bodies[] = {ComponentType::Of<Body>()};
    GameObjectHelper::RemoveAllComponentInHierarchy(*root, bodies[0], true);
    EXPECT_EQ(hand->GetComponent<Body>(), nullptr);
    EXPECT_NE(hand->GetComponent<Other>(), nullptr);

    // Unlike the removal by type above, this one also clears inactive objects: deepPivot still
    // held its Marker until here. The list may name a type that is no longer present, as Body is
    // already gone.
    GameObjectHelper::RemoveAllComponentsInHierarchyWithPriorityOrder(*root, bodies, true);
    for (GameObject* o : {root, pivot, hand, arm, deepPivot}) {
        ASSERT_EQ(o->components().size(), 1u) << o->name();  // only the transform is left
        EXPECT_NE(o->GetComponent<Engine::Transform>(), nullptr);
    }
}

TEST_F(SceneHelpers, DeferredRemovalAndChildren) {
    arm->AddComponent<Body>();
    GameObjectHelper::RemoveAllComponents(*arm);
    // Transform, Other and Body are all still listed until the frame has ended.
    EXPECT_EQ(arm->components().size(), 3u);
    Step();
    EXPECT_EQ(arm->components().size(), 1u);

    // Taken while Hand still exists, so that it can report the destruction afterwards.
    Engine::Ref<GameObject> handRef(hand);
    // A reference that was never set is null but not destroyed, which is the difference between
    // the two queries below.
    Engine::Ref<GameObject> never;
    GameObjectHelper::DestroyChildren(*pivot);
    Step();
    EXPECT_TRUE(GameObjectHelper::IsDestroyed(handRef));
    EXPECT_FALSE(GameObjectHelper::IsDestroyed(never));
    EXPECT_TRUE(GameObjectHelper::IsNull(handRef));
    EXPECT_TRUE(GameObjectHelper::IsNull(never));
    EXPECT_FALSE(GameObjectHelper::IsNull(Engine::Ref<GameObject>(pivot)));
    EXPECT_TRUE(pivot->transform().children().empty());
}

TEST_F(SceneHelpers, EnablingByKind) {
    hand->AddComponent<Other>();
    auto& body = hand->AddComponent<Body>();
    const ComponentType kinds[] = {ComponentType::Of<Marker>(), ComponentType::Of<Other>()};
    GameObjectHelper::SetComponentsEnabled(*hand, false, kinds);
    EXPECT_FALSE(hand->GetComponent<Marker>()->enabled());
    EXPECT_FALSE(hand->GetComponent<Other>()->enabled());
    EXPECT_TRUE(pivot->GetComponent<Marker>()->enabled());  // the object only, not its parent or children
    GameObjectHelper::SetComponentsEnabled<Marker>(*pivot, false);
    EXPECT_FALSE(pivot->GetComponent<Marker>()->enabled());
    EXPECT_TRUE(hand->GetComponent<Other>() && !hand->GetComponent<Other>()->enabled());
    // Behaviour is the base of both Marker and Other, so asking for a base type has to reach the
    // derived components too.
    GameObjectHelper::SetComponentsEnabled(*hand, ComponentType::Of<Engine::Behaviour>(), true);
    EXPECT_TRUE(hand->GetComponent<Marker>()->enabled());
    EXPECT_TRUE(hand->GetComponent<Other>()->enabled());

    auto& renderer = hand->AddComponent<Engine::MeshRenderer>();
    GameObjectHelper::SetComponentEnabled(&renderer, false);
    EXPECT_FALSE(renderer.enabled());

    GameObjectHelper::SetComponentEnabled(nullptr, false);
    // Read before the Body case, which is expected to warn. The count of 0 shows that a null
    // component is ignored silently, and that the Behaviour filter above passed over the Body on
    // the same object.
    EXPECT_EQ(console().Count(Engine::LogType::Warning), 0);
    GameObjectHelper::SetComponentEnabled(&body, false);
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "<GameObjectUtils>Can't set enable <"));
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning, "> on Hand"));
}

TEST_F(SceneHelpers, TemplatesAndCopies) {
    GameObject& prefab = GameObject::CreateTemplate("Crate");
    EXPECT_TRUE(GameObjectHelper::IsPrefab(prefab));
    EXPECT_FALSE(GameObjectHelper::IsPrefab(*root));

    auto& stats = pivot->AddComponent<Stats>();
    stats.health = 42;
    stats.title = "chief";
    // Set to something other than its default 0, so that the 0 found in the copy proves the field
    // was not carried over.
    stats.runtimeOnly = 7;
    Stats& copy = GameObjectHelper::CopyComponent(*arm, stats);
    EXPECT_EQ(copy.health, 42);
    EXPECT_EQ(copy.title, "chief");
    EXPECT_EQ(copy.runtimeOnly, 0);  // only authored fields are copied
    EXPECT_EQ(&copy.gameObject(), arm);

    // Values that differ from the defaults, so that a copy with fresh transforms would fail the
    // checks below.
    pivot->transform().SetLocalPosition({1, 2, 3});
    hand->transform().SetLocalScale({2, 2, 2});
    GameObject& holder = Make("Holder");
    // Copies root and its descendants below the holder with their names and transforms but without
    // other components, so Hand arrives without its Marker. The inactive deepPivot is copied as
    // well.
    Engine::Transform& copied = GameObjectHelper::CopyHierarchyOnly(*root, &holder.transform());
    EXPECT_EQ(copied.parent(), &holder.transform());
    EXPECT_EQ(copied.gameObject().name(), "Root");
    EXPECT_EQ(copied.gameObject().components().size(), 1u);
    Engine::Transform* copiedHand = copied.Find("Pivot/Hand");
    ASSERT_NE(copiedHand, nullptr);
    EXPECT_EQ(copiedHand->localScale(), (Engine::Vector3{2, 2, 2}));
    EXPECT_EQ(copiedHand->parent()->localPosition(), (Engine::Vector3{1, 2, 3}));
    EXPECT_EQ(copiedHand->gameObject().GetComponent<Marker>(), nullptr);
    EXPECT_NE(copied.Find("Arm/Pivot"), nullptr);

    std::vector<std::string> visited;
    // Each parent is visited before its children, and one branch is finished before the next
    // begins. The last Pivot shows that inactive objects are visited too.
    GameObjectHelper::ApplyOnHierarchy(*root, [&](GameObject& o) { visited.push_back(o.name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"Root", "Pivot", "Hand", "Arm", "Pivot"}));
}

TEST_F(SceneHelpers, LayersOverWholeHierarchies) {
    // The argument is a bit mask while layer() is an index, so 1 << 8 gives layer 8. With false
    // the children keep their layer 0.
    GameObjectExtansion::SetLayer(*root, 1 << 8, false);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(hand->layer(), 0);
    GameObjectExtansion::SetLayer(*root, (1 << 3) | (1 << 8), true);  // the highest layer of the mask
    for (GameObject* o : {root, pivot, hand, arm, deepPivot}) EXPECT_EQ(o->layer(), 8) << o->name();
    // Bit 31 is the sign bit of int32_t, so this mask arrives as a negative number and still has
    // to give layer 31.
    GameObjectExtansion::SetLayer(*hand, static_cast<int32_t>(1u << 31), false);
    EXPECT_EQ(hand->layer(), 31);

    // An empty mask has no highest bit to pick, so the layers stay as they were and a warning is
    // logged.
    GameObjectExtansion::SetLayer(*root, 0, true);
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(deepPivot->layer(), 8);
    EXPECT_TRUE(console().Contains(Engine::LogType::Warning,
                                   "<GameObjectExtansion>SetLayer on Root with an empty layer mask"));
}

TEST_F(SceneHelpers, WorldScaleUnderScaledParents) {
    root->transform().SetLocalScale({2, 4, 0.5f});
    // The local scale has to cancel the parent's for a world scale of 1: 1 / 2 = 0.5, 1 / 4 = 0.25
    // and 1 / 0.5 = 2.
    Quorvel::Helper::TransformHelper::SetWorldScale(pivot->transform(), {1, 1, 1});
    EXPECT_EQ(pivot->transform().localScale(), (Engine::Vector3{0.5f, 0.25f, 2}));
    EXPECT_EQ(pivot->transform().lossyScale(), (Engine::Vector3{1, 1, 1}));
    // Root has no parent to cancel, so local and world scale are the same.
    Quorvel::Helper::TransformHelper::SetWorldScale(root->transform(), {3, 3, 3});
    EXPECT_EQ(root->transform().localScale(), (Engine::Vector3{3, 3, 3}));
}

TEST(TimeHelper, ClockText) {
    struct Case {
        int seconds;
        char separator;
        bool forceHours;
        const char* expected;
    };
    // Whole days are dropped: 86400 s shows as 00:00, and 359999 s is four days plus 14399 s,
    // shown as 03:59:59. Hours appear when they are not zero or when they are forced, as the two
    // cases of 65 s show.
    const Case cases[] = {
        {3725, ':', false, "01:02:05"}, {65, ':', false, "01:05"},        {65, ':', true, "00:01:05"},
        {86400, ':', false, "00:00"},   {90061, ';', false, "01;01;01"},  {0, ':', false, "00:00"},
        {-65, ':', false, "-01:-05"},   {359999, ':', false, "03:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Quorvel::Helper::TimeHelper::SerializeSecondsToWatchDisplay(c.seconds, c.separator, c.forceHours),
            c.expected)
            << c.seconds;
    // The defaults are a colon as separator and no forced hours.
    EXPECT_EQ(Quorvel::Helper::TimeHelper::SerializeSecondsToWatchDisplay(125), "02:05");
}

}  // namespace
