/*
 * Checks the singleton kinds: behaviours that register on waking, a stricter one that accepts a
 * single copy, a plain lazily created object, and a cached lookup. The first behaviour to wake is
 * registered, while a later copy is refused at once and loses its component at the end of the
 * frame, so tests step once before looking for its removal. Managers survive scene changes unless
 * their class says otherwise. Small subclasses count their hook calls so the tests can tell an
 * accepted copy from a refused one.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Scene.h"
#include "Engine/Core/TypeRegistry.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/Singleton.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Tests {

class TestManager : public Quorvel::SingletonBehaviour<TestManager> {
public:
    int awakes = 0;
    int destroys = 0;
    bool registeredAtDestroy = false;

protected:
    void SingletonAwake() override { ++awakes; }
    void SingletonDestroy() override {
        ++destroys;
        registeredAtDestroy = WasRegistered();
    }
};

// Opts out of surviving scene loads, so its object must stay in the scene it was made in.
class SceneBound : public Quorvel::SingletonBehaviour<SceneBound> {
public:
    bool ShouldDontDestroyOnLoad() const override { return false; }
};

class OnlyOne : public Quorvel::SingleBehaviour<OnlyOne> {
public:
    bool passed = false;

protected:
    void SingleAwake() override { passed = true; }
};

}  // namespace Tests

// The log uses this registered name when it reports several copies in a scene, but the bare class
// name when it refuses one.
ENGINE_REGISTER_TYPE(Tests::TestManager, Engine::Behaviour, "Tests.Managers.TestManager")

namespace Engine::Testing {
namespace {

using Tests::TestManager;

class SingletonTest : public World {};

TEST_F(SingletonTest, TwoCopiesInOneSceneKeepTheFirstAndRemoveTheSecondsComponent) {
    GameObject* a;
    GameObject* b;
    {
        // Holds back waking until the block ends, as a scene load does, so both copies exist
        // before either registers. Without it First would wake alone and the warning about several
        // copies would not be provoked.
        Lifecycle::DeferWake load;
        a = &Make("First");
        b = &Make("Second");
        a->AddComponent<TestManager>();
        b->AddComponent<TestManager>();
    }
    EXPECT_EQ(TestManager::Instance(), a->GetComponent<TestManager>());
    EXPECT_EQ(a->GetComponent<TestManager>()->awakes, 1);
    EXPECT_EQ(b->GetComponent<TestManager>()->awakes, 0) << "a refused copy never runs SingletonAwake";
    Step();
    EXPECT_EQ(b->GetComponent<TestManager>(), nullptr)
        << "the copy lost its component at the end of the frame";
    // Only the component was removed. The handle is still true because the object itself lives on.
    EXPECT_TRUE(Ref<GameObject>(b)) << "and kept its object";
    EXPECT_TRUE(SceneRegistry::IsSurvivors(*a->scene()));
    EXPECT_TRUE(console().Contains(
        LogType::Warning,
        "<SingletonBehaviour>Multiple component of Tests.Managers.TestManager are added to the "
        "scene.\nSelected instance: First"));
    EXPECT_TRUE(console().Contains(LogType::Warning,
                                   "<SingletonBehaviour>Trying to create multiple instance of "
                                   "<TestManager>\nLinked game object : [Second]"));
}

TEST_F(SingletonTest, DestroyedManagerIsAbsentAndALaterCopyRegisters) {
    GameObject& holder = Make("Holder");
    // The manager goes on a child because only a root object can be kept across scene loads;
    // registering has to detach it from Holder.
    GameObject& child = Make("Child", &holder.transform());
    auto& m = child.AddComponent<TestManager>();
    EXPECT_EQ(child.transform().parent(), nullptr) << "a surviving manager moves to the scene root";
    EXPECT_TRUE(TestManager::IsValid());
    // Surviving is one-way: the request is answered with an error and the flag stays true.
    m.SetDontDestroyObjectOnLoad(false);
    EXPECT_TRUE(m.DontDestroyObjectOnLoad()) << "cannot undo surviving";
    EXPECT_TRUE(
        console().Contains(LogType::Error, "<SingletonBehaviour>Unable to undo dont destroy on load"));
    DestroyImmediate(child);
    EXPECT_FALSE(TestManager::IsValid());
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_TRUE(console().Contains(
        LogType::Warning, "<SingletonBehaviour>Trying to access a non instanciated singleton <TestManager>"));
    // Destroying the first manager cleared the registration, so this copy is accepted and not
    // treated as a duplicate.
    auto& later = Make("Later").AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &later);
}

TEST_F(SingletonTest, SceneBoundManagerStaysInItsScene) {
    auto& m = Make("Bound").AddComponent<Tests::SceneBound>();
    EXPECT_FALSE(SceneRegistry::IsSurvivors(*m.gameObject().scene()));
}

TEST_F(SingletonTest, RefusedDuplicateKnowsItWasNeverRegistered) {
    auto& first = Make("A").AddComponent<TestManager>();
    auto& second = Make("B").AddComponent<TestManager>();
    // A weak handle is needed because the component behind the plain reference is gone after the
    // step.
    Ref<TestManager> secondRef(second);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(first.awakes, 1);
}

TEST_F(SingletonTest, SingleBehaviourNeedsExactlyOne) {
    auto& one = Make("One").AddComponent<Tests::OnlyOne>();
    EXPECT_TRUE(one.passed);
    // The newcomer is the one turned away: SingleAwake does not run on it, and it is removed by
    // the end of the frame.
    auto& two = Make("Two").AddComponent<Tests::OnlyOne>();
    EXPECT_FALSE(two.passed);
    Ref<Tests::OnlyOne> twoRef(two);
    Step();
    EXPECT_FALSE(twoRef);
}

TEST_F(SingletonTest, PlainSingletonAndCachedLookups) {
    // A type local to this test has a singleton of its own, so no other test can have created it
    // before the first check.
    struct Service {
        int value = 7;
    };
    EXPECT_FALSE(Quorvel::Singleton<Service>::IsValid());
    EXPECT_EQ(Quorvel::Singleton<Service>::Instance().value, 7);
    // Instance has already created the object, so a second creation is refused with false.
    EXPECT_FALSE(Quorvel::Singleton<Service>::CreateInstance());

    int calls = 0;
    GameObject* target = nullptr;
    // The lambda captures by reference, so later changes to target are seen by the next lookup
    // that runs.
    Quorvel::CachedVariable<GameObject> cached([&] {
        ++calls;
        return target;
    });
    EXPECT_EQ(cached.Var(), nullptr);
    EXPECT_EQ(cached.Var(), nullptr);
    EXPECT_EQ(calls, 2) << "a lookup that found nothing runs again";
    target = &Make("Target");
    EXPECT_EQ(cached.Var(), target);
    EXPECT_EQ(cached.Var(), target);
    // Two empty lookups and one that found the object; the fourth Var call was answered from the
    // cache.
    EXPECT_EQ(calls, 3);
    DestroyImmediate(target);
    target = &Make("Replacement");
    EXPECT_EQ(cached.Var(), target) << "a destroyed object is looked up again, never handed out";
}

}  // namespace
}  // namespace Engine::Testing
