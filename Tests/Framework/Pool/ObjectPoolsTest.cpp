/*
 * Drives two object pools through live scene objects: one makes copies on demand and reports each
 * step to callbacks, the other fills a fixed list of children. Both fixtures take the same route:
 * the host object is switched off, the pool component is added and configured, and switching the
 * host on wakes it with its settings in place. Tests then take and return copies, directly or
 * through the marker component on a copy, and read the result from counters, a call log and the
 * error console. Destruction finishes with the frame, so a step comes before a check that an
 * object is gone.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Tests/Testing/World.h"
#include "Z_External/QuorvelFramework/GameObjectPool.h"
#include "Z_External/QuorvelFramework/Pool/GameObjectPool.h"

// Counts the lifecycle handlers it is asked to run, in order.
class PoolProbe : public Engine::Behaviour {
public:
    // One letter per call keeps the order as well as the count, so "AS" and "SA" tell two
    // different wake sequences apart.
    std::string calls;
    void Awake() override { calls += "A"; }
    void Start() override { calls += "S"; }
    // Not an override: the pool reaches it by name through a message, so it must stay among the
    // functions described below.
    void Destroy() { calls += "D"; }
    BOOST_DESCRIBE_CLASS(PoolProbe, (Engine::Behaviour), (Destroy), (), ())
};
ENGINE_REGISTER_TYPE(PoolProbe, Engine::Behaviour, "PoolProbe")

namespace Engine::Testing {
namespace {

using Quorvel::Pool::PooledGameObject;

// Records which of the pool's steps ran on which object.
class RecordingPool : public Quorvel::Pool::GameObjectPool {
public:
    int created = 0, destroyed = 0, got = 0, released = 0;
    bool activeWhenGot = false, markedWhenGot = false;

protected:
    void OnCreateInstance(GameObject&) override { ++created; }
    void OnDestroyInstance(GameObject&) override { ++destroyed; }
    void OnGetInstance(GameObject& instance) override {
        ++got;
        // Sampled inside the callback, since this is what proves that a copy is already active and
        // marked when the handler sees it. Reading the state after the take would not show the
        // order.
        activeWhenGot = instance.activeSelf();
        markedWhenGot = instance.GetComponent<PooledGameObject>() != nullptr;
    }
    void OnReleaseInstance(GameObject&) override { ++released; }
};

using GenerateTime = Quorvel::Pool::GameObjectPool::GenerateTime;
using Events = Quorvel::Pool::GameObjectPool::LifecycleEvents;

class ObjectPoolsTest : public World {
protected:
    // A pool component woken after its fields are set.
    RecordingPool& MakePool(GameObject* prefab, GenerateTime generate = GenerateTime::None,
                            int maxCapacity = 128, bool mark = true) {
        GameObject& host = Make("Pool");
        // Adding a component to an active object would wake it at once, before the prefab and the
        // generate time are set.
        host.SetActive(false);
        auto& pool = host.AddComponent<RecordingPool>();
        pool.SetPrefab(prefab);
        pool.generate = generate;
        pool.maxCapacity = maxCapacity;
        pool.markPooledObject = mark;
        host.SetActive(true);
        return pool;
    }

    GameObject& Template() {
        GameObject& prefab = Make("Coin");
        // Copies carry the probe along, so a test can read which handlers ran on one particular
        // copy.
        prefab.AddComponent<PoolProbe>();
        return prefab;
    }
};

TEST_F(ObjectPoolsTest, WakingBuildsAnEmptyPoolAndTheFirstTakeMakesAMarkedCopy) {
    GameObject& prefab = Template();
    RecordingPool& pool = MakePool(&prefab, GenerateTime::Awake);
    EXPECT_TRUE(pool.IsGenerated());
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.created, 0);

    GameObject* coin = pool.Instantiate().get();
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin, &prefab);
    EXPECT_EQ(pool.created, 1);
    EXPECT_TRUE(pool.activeWhenGot);
    EXPECT_TRUE(pool.markedWhenGot);
    EXPECT_EQ(coin->GetComponent<PooledGameObject>()->pool.get(), &pool);
    EXPECT_EQ(coin->transform().parent(), nullptr) << "copies are made without a parent";

    pool.Destroy(coin);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(pool.CountInactive(), 1);
    // Compared by address: the free copy itself must come back, and the creation count below stays
    // at 1.
    EXPECT_EQ(pool.Instantiate().get(), coin) << "a free copy is reused";
    EXPECT_EQ(pool.created, 1);
    // The first copy is out again, so this take needs another one. The typed form returns the
    // component found on the copy.
    EXPECT_NE(pool.Instantiate<PoolProbe>(), nullptr);

    for (GenerateTime lazy : {GenerateTime::None, GenerateTime::Start}) {
        RecordingPool& later = MakePool(&prefab, lazy);
        // The step gives a start handler its chance to run, which shows that the Start setting,
        // like None, still waits for the first take.
        Step();
        EXPECT_FALSE(later.IsGenerated());
        EXPECT_EQ(later.CountAll(), 0);
        later.Instantiate();
        EXPECT_TRUE(later.IsGenerated()) << "built on first use";
    }
}

TEST_F(ObjectPoolsTest, WithoutATemplateItHandsOutEmptyObjects) {
    RecordingPool& pool = MakePool(nullptr, GenerateTime::None, 128, false);
    GameObject* object = pool.Instantiate().get();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "Generated_GameObject");
    EXPECT_EQ(object->GetComponent<PooledGameObject>(), nullptr);
    // A generated empty object has no probe, so the typed take has nothing to return.
    EXPECT_EQ(pool.Instantiate<PoolProbe>(), nullptr);
}

TEST_F(ObjectPoolsTest, FreeCopiesBeyondTheCapacityAreDestroyedAndDoubleReleasesRefused) {
    RecordingPool& pool = MakePool(nullptr, GenerateTime::None, 2);
    // Held by Ref because a copy is tested after its destruction; a Ref then turns false, where a
    // raw pointer would dangle.
    Ref<GameObject> a = pool.Instantiate(), b = pool.Instantiate(), c = pool.Instantiate();
    pool.Destroy(a);
    pool.Destroy(b);
    pool.Destroy(c);
    EXPECT_EQ(pool.CountInactive(), 2);
    // Capacity 2 with three returns: two copies are kept and the third is destroyed. The release
    // callback still runs for all three, so released is 3 while destroyed is 1.
    EXPECT_EQ(pool.destroyed, 1);
    EXPECT_EQ(pool.released, 3);
    Step();
    EXPECT_FALSE(c) << "the third copy is destroyed at the end of the frame";
    EXPECT_TRUE(a);

    // This copy already lies free in the pool. The second return logs an error and changes neither
    // the free count nor the callback count.
    pool.Destroy(a);
    EXPECT_TRUE(console().Contains(LogType::Error, "already been released"));
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.released, 3);

    pool.maxCapacity = 1;
    pool.defaultCapacity = 16;
    // Validation lowers the default capacity to the maximum, here from 16 to 1.
    pool.OnValidate();
    EXPECT_EQ(pool.defaultCapacity, 1);
}

TEST_F(ObjectPoolsTest, ACopyReturnedAfterItsPoolIsGoneIsDestroyed) {
    GameObject& prefab = Template();
    RecordingPool& pool = MakePool(&prefab);
    Ref<GameObject> kept = pool.Instantiate(), spare = pool.Instantiate();
    // One copy is returned and one stays out, so disposal meets both kinds: it destroys the free
    // one and leaves the other to its holder.
    pool.Destroy(spare);
    pool.Dispose();
    EXPECT_FALSE(pool.IsGenerated());
    EXPECT_EQ(pool.destroyed, 1) << "disposing destroys the free copy";

    pool.Destroy(kept);
    EXPECT_FALSE(pool.IsGenerated()) << "no new pool is generated for a copy of the old one";
    // The disposed pool still runs its destroy callback for the late return, taking the count from
    // 1 to 2.
    EXPECT_EQ(pool.destroyed, 2);
    Step();
    EXPECT_FALSE(kept);

    // The same through the marker once the pool component itself is destroyed.
    Ref<GameObject> orphan = pool.Instantiate();
    // Taking the orphan built the pool anew. Copies have no parent, so destroying the host leaves
    // this one alive.
    Engine::Destroy(pool.gameObject());
    Step();
    ASSERT_TRUE(orphan);
    PooledGameObject::DestroyPooledObject(*orphan);
    Step();
    EXPECT_FALSE(orphan);
    // Outliving the pool is a normal course for a copy, so none of the returns above may log an
    // error.
    EXPECT_EQ(console().Count(LogType::Error), 0);

    // An unmarked copy cannot tell its pool and is taken back by the one generated now.
    RecordingPool& unmarked = MakePool(nullptr, GenerateTime::None, 128, false);
    Ref<GameObject> plain = unmarked.Instantiate();
    unmarked.Dispose();
    unmarked.Destroy(plain);
    EXPECT_EQ(unmarked.CountInactive(), 1);
}

TEST_F(ObjectPoolsTest, MarkersRouteReturnsAndAnUnmarkedObjectIsRefused) {
    RecordingPool& pool = MakePool(nullptr);
    GameObject* object = pool.Instantiate().get();
    // The caller names no pool: the marker on the copy leads back to the one that made it.
    PooledGameObject::DestroyPooledObject(*object);
    EXPECT_EQ(pool.CountInactive(), 1);
    GameObject& stranger = Make("Stranger");
    PooledGameObject::DestroyPooledObject(stranger);
    EXPECT_TRUE(
        console().Contains(LogType::Error, "<PooledGameObject>The game object is not a pooled object"));
    // A refused object is left as it was, neither switched off nor destroyed.
    EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(ObjectPoolsTest, LifecycleFlagsRerunHandlersAndSendTheDestroyMessage) {
    struct Case {
        Events flags;
        std::string onTake;
        std::string onRelease;
    };
    // The flags combine as bits. The last row sets all three and expects wake before start on a
    // take, and the destroy message on a release.
    const Case cases[] = {
        {Events::None, "", ""},
        {Events::Awake, "A", ""},
        {Events::Start, "S", ""},
        {Events(int(Events::Awake) | int(Events::Start) | int(Events::Destroy)), "AS", "D"},
    };
    for (const Case& c : cases) {
        GameObject& prefab = Template();
        RecordingPool& pool = MakePool(&prefab);
        pool.callGameObjectEvents = c.flags;
        GameObject* object = pool.Instantiate().get();
        auto* probe = object->GetComponent<PoolProbe>();
        // The first take may already have logged handlers run by the engine, so only letters added
        // after this point are judged. With all flags set, the release adds "D" and the next take
        // adds "AS".
        const std::string before = probe->calls;
        pool.Destroy(object);
        EXPECT_EQ(probe->calls.substr(0, before.size()), before);
        const std::string released = probe->calls.substr(before.size());
        EXPECT_EQ(released, c.onRelease) << int(c.flags);
        // The pool's one free copy comes back here, so the probe fetched earlier also logs this
        // second take.
        pool.Instantiate();
        EXPECT_EQ(probe->calls.substr(before.size() + released.size()), c.onTake) << int(c.flags);
    }
    // The destroy message expects a receiver.
    RecordingPool& bare = MakePool(nullptr);
    bare.callGameObjectEvents = Events::Destroy;
    bare.Destroy(bare.Instantiate());
    EXPECT_TRUE(console().Contains(LogType::Error, "SendMessage Destroy has no receiver!"));
}

TEST_F(ObjectPoolsTest, AnIdleCopyDestroyedBehindThePoolIsReplaced) {
    RecordingPool& pool = MakePool(nullptr);
    Ref<GameObject> first = pool.Instantiate();
    pool.Destroy(first);
    // Destroyed directly, without telling the pool, which still lists the copy as free.
    Engine::Destroy(first.get());
    Step();
    Ref<GameObject> next = pool.Instantiate();
    ASSERT_TRUE(next);
    EXPECT_EQ(pool.created, 2);
    // The dead copy no longer counts: two were created, but one remains.
    EXPECT_EQ(pool.CountAll(), 1);
}

TEST_F(ObjectPoolsTest, PrefabIsFixedOnceGenerated) {
    GameObject& a = Template();
    GameObject& b = Template();
    RecordingPool& pool = MakePool(&a, GenerateTime::Awake);
    // The pool was built on waking, so this later prefab is ignored.
    pool.SetPrefab(&b);
    EXPECT_EQ(pool.Prefab(), &a);
}

// The older list-based pool.
class ListPoolTest : public World {
protected:
    GameObjectPool& MakeListPool(GameObject& prefab, int count, bool resizable, bool onAwake = true) {
        GameObject& host = Make("ListPool");
        // The prefab and the count are refused once the pool is generated, and waking generates
        // it, so both must be set while the host is off.
        host.SetActive(false);
        auto& pool = host.AddComponent<GameObjectPool>();
        pool.SetPrefabObject(&prefab);
        pool.SetObjectCount(count);
        pool.resizable = resizable;
        pool.generateOnAwake = onAwake;
        host.SetActive(true);
        return pool;
    }
};

TEST_F(ListPoolTest, HandsOutItsCopiesThenNothingOrAGrownCopy) {
    GameObject& prefab = Make("Crate");
    prefab.AddComponent<PoolProbe>();
    for (bool resizable : {false, true}) {
        GameObjectPool& pool = MakeListPool(prefab, 3, resizable);
        ASSERT_EQ(pool.transform().childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(pool.transform().GetChild(i)->gameObject().activeSelf());
            EXPECT_EQ(PoolObject::GetPool(pool.transform().GetChild(i)->gameObject()), &pool);
        }
        GameObject* handed[3];
        for (GameObject*& h : handed) {
            h = pool.Instantiate();
            ASSERT_NE(h, nullptr);
            EXPECT_TRUE(h->activeSelf());
        }
        GameObject* fourth = pool.Instantiate();
        // With all three copies out, a fixed pool gives null and its handed-out list stays at 3. A
        // resizable one grows both lists to 4.
        if (!resizable) {
            EXPECT_EQ(fourth, nullptr);
            EXPECT_EQ(pool.InstancedObjects().size(), 3u);
            continue;
        }
        ASSERT_NE(fourth, nullptr);
        EXPECT_EQ(pool.Objects().size(), 4u);
        EXPECT_EQ(pool.InstancedObjects().size(), 4u);
        EXPECT_EQ(fourth->GetComponent<PoolObject>(), nullptr) << "a grown copy carries no marker";
        // Without a marker there is no way back to the pool, so the call reports false; a copy
        // from the first three returns normally.
        EXPECT_FALSE(PoolObject::DestroyPooledObject(*fourth));
        EXPECT_TRUE(PoolObject::DestroyPooledObject(*handed[1]));
        EXPECT_FALSE(handed[1]->activeSelf());
    }
}

TEST_F(ListPoolTest, ReturnedCopiesAreReusedOldestFirst) {
    GameObject& prefab = Make("Crate");
    prefab.AddComponent<PoolProbe>();
    GameObjectPool& pool = MakeListPool(prefab, 2, false);
    GameObject* a = pool.Instantiate();
    GameObject* b = pool.Instantiate();
    // Detached and moved, so the return has to restore the parent while keeping the world
    // position.
    a->transform().SetParent(nullptr);
    a->transform().SetPosition(Vector3(5, 0, 0));
    pool.Destroy(a);
    pool.Destroy(b);
    pool.Destroy(b);  // not handed out any more: ignored
    // The prefab was never handed out by this pool, so it is ignored too, without an error.
    pool.Destroy(&prefab);
    EXPECT_EQ(pool.AvailableObjects().size(), 2u);
    EXPECT_EQ(&a->transform().parent()->gameObject(), &pool.gameObject());
    EXPECT_EQ(a->transform().position(), Vector3(5, 0, 0)) << "taken back under the pool where it was";

    auto* probe = a->GetComponent<PoolProbe>();
    // Cleared so that only the handlers run by the next take are compared.
    probe->calls.clear();
    EXPECT_EQ(pool.Instantiate(), a);
    EXPECT_EQ(probe->calls, "SA") << "start handlers run before wake handlers";
    EXPECT_EQ(console().Count(LogType::Error), 0);
}

TEST_F(ListPoolTest, ConfigurationIsFixedOnceGenerated) {
    GameObject& prefab = Make("Crate");
    GameObject& other = Make("Barrel");
    GameObjectPool& pool = MakeListPool(prefab, 2, false);
    pool.SetPrefabObject(&other);
    EXPECT_TRUE(console().Contains(LogType::Error, "Unable to set the prefab after the pool generation"));
    EXPECT_EQ(pool.PrefabObject(), &prefab);
    pool.SetObjectCount(9);
    pool.SetUsePoolReference(false);
    EXPECT_EQ(pool.ObjectCount(), 2);
    EXPECT_TRUE(pool.UsePoolReference());

    PoolObject* marker = pool.Objects()[0]->GetComponent<PoolObject>();
    GameObjectPool& second = MakeListPool(other, 1, false);
    // The marker is already bound to the first pool. Binding it again logs an error and keeps the
    // old link, or the copy would be returned to a pool that never made it.
    marker->Create(second);
    EXPECT_TRUE(console().Contains(LogType::Error, "Try to change the pool of a PoolObject"));
    EXPECT_EQ(marker->Pool(), &pool);
    EXPECT_EQ(PoolObject::GetPool<GameObjectPool>(*pool.Objects()[0]), &pool);
    EXPECT_EQ(PoolObject::GetPool(*marker), &pool);

    GameObjectPool& idle = MakeListPool(prefab, 2, true, false);
    EXPECT_FALSE(idle.IsGenerated());
    EXPECT_EQ(idle.Instantiate(), nullptr) << "an ungenerated pool gives nothing, even resizable";
}

}  // namespace
}  // namespace Engine::Testing
