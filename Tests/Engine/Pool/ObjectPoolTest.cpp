/*
 * Checks the object pool in two ways: with scene objects whose callbacks write to a journal, and
 * with bare pointers driven at random against a simple model. The journal shows which callbacks
 * the pool ran and in what order, while the pool's counters show what it believes is idle or in
 * use. Scene objects are destroyed with a delay, so a test has to step the world before it counts
 * the children that are left.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Pool/ObjectPool.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

// A pool of scene objects made the way the game's pools make them: copies under one parent, woken on take,
// parked inactive on release, destroyed beyond the pool's size.
class ObjectPoolTest : public World {
protected:
    // The callbacks capture the fixture, so a pool must not outlive it; the tests keep theirs as
    // locals. Each callback writes its line before it acts.
    ObjectPool<GameObject*> MakePool(bool collectionCheck, int defaultCapacity, int maxSize) {
        return ObjectPool<GameObject*>(
            [this] {
                journal.push_back("create");
                // The counter is raised before use, so the first object is Pooled_1. It belongs to
                // the fixture and keeps counting after a pool is emptied.
                return &Make("Pooled_" + std::to_string(++created), &parent->transform());
            },
            [this](GameObject*& o) {
                journal.push_back("take " + o->name());
                o->SetActive(true);
            },
            [this](GameObject*& o) {
                journal.push_back("release " + o->name());
                o->SetActive(false);
            },
            [this](GameObject*& o) {
                journal.push_back("destroy " + o->name());
                Destroy(o);
            },
            collectionCheck, defaultCapacity, maxSize);
    }

    void SetUp() override {
        // The base set-up comes first because the parent is made in the world it prepares.
        World::SetUp();
        parent = &Make("Pool_Stone");
    }

    GameObject* parent = nullptr;
    int created = 0;
    std::vector<std::string> journal;
};

TEST_F(ObjectPoolTest, TakingReusesTheLastReleasedObjectAndCreatesOnlyWhenNoneIsIdle) {
    auto pool = MakePool(true, 2, 10);
    EXPECT_EQ(pool.CountAll(), 0) << "the default capacity reserves room, it makes nothing";

    GameObject* a = pool.Get();
    GameObject* b = pool.Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.CountActive(), 2);
    // Releasing a and then b leaves b on top, which is why b is the first to come back.
    EXPECT_TRUE(pool.Release(a));
    EXPECT_TRUE(pool.Release(b));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.CountInactive(), 2);

    EXPECT_EQ(pool.Get(), b) << "last in, first out";
    EXPECT_EQ(pool.Get(), a);
    EXPECT_TRUE(a->activeSelf());
    GameObject* c = pool.Get();
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(c->name(), "Pooled_3");
    // A new object gets a create line and then a take line, while a reused one gets only the take.
    // Three creates for five takes show that both idle objects were used first.
    EXPECT_EQ((std::vector<std::string>{"create", "take Pooled_1", "create", "take Pooled_2",
                                        "release Pooled_1", "release Pooled_2", "take Pooled_2",
                                        "take Pooled_1", "create", "take Pooled_3"}),
              journal);
}

TEST_F(ObjectPoolTest, TheCollectionCheckRefusesASecondReleaseAndOnlyThen) {
    struct Case {
        bool collectionCheck;
        int idleAfterSecondRelease;
        bool errorLogged;
    };
    // With the check on, the second release is refused: one idle entry and an error. With it off,
    // the same pointer is stored twice: two idle entries and no error.
    for (const Case& c : {Case{true, 1, true}, Case{false, 2, false}}) {
        SCOPED_TRACE(c.collectionCheck);
        // Keeps the error of the first case from being found in the second.
        console().Clear();
        auto pool = MakePool(c.collectionCheck, 4, 10);
        GameObject* a = pool.Get();
        pool.Release(a);
        EXPECT_EQ(pool.Release(a), !c.collectionCheck);
        EXPECT_EQ(pool.CountInactive(), c.idleAfterSecondRelease);
        EXPECT_EQ(console().Contains(LogType::Error, "already been released to the pool"), c.errorLogged);
        if (c.collectionCheck) {
            EXPECT_EQ(pool.Get(), a);
            EXPECT_TRUE(pool.Release(a)) << "taken again, it may be released again";
        }
        pool.Clear();
    }
}

TEST_F(ObjectPoolTest, ReleasesBeyondTheMaximumSizeAreDestroyed) {
    auto pool = MakePool(true, 2, 3);
    std::vector<GameObject*> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(pool.Get());
    // The limit is 3, so Pooled_1 to Pooled_3 are parked, while Pooled_4 and Pooled_5 go through
    // the release callback and then the destroy callback. Destroyed objects also leave the total
    // count.
    for (GameObject* o : taken) pool.Release(o);
    EXPECT_EQ(pool.CountInactive(), 3);
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(journal.back(), "destroy Pooled_5");
    EXPECT_EQ(journal[journal.size() - 2], "release Pooled_5") << "parked first, then destroyed";
    Step();
    EXPECT_EQ(parent->transform().childCount(), 3) << "the fourth and fifth are gone from the scene";

    pool.Clear();
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_EQ(pool.CountInactive(), 0);
    Step();
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(pool.Get()->name(), "Pooled_6") << "an emptied pool makes new objects";
}

TEST_F(ObjectPoolTest, BadSettingsAreReportedAndTheirSafeValuesUsed) {
    // Two bad settings at once: no create callback and a maximum of 0, which becomes 1. Get then
    // yields null, and that null is not counted as an object.
    ObjectPool<int*> noCreate(nullptr, {}, {}, {}, true, 10, 0);
    EXPECT_TRUE(console().Contains(LogType::Error, "no create callback"));
    EXPECT_TRUE(console().Contains(LogType::Error, "maximum size must be above 0"));
    EXPECT_EQ(noCreate.maxSize(), 1);
    EXPECT_EQ(noCreate.Get(), nullptr);
    EXPECT_EQ(noCreate.CountAll(), 0);
}

// Hashes that pile every element into few home slots, so probing and removal walk long runs.
struct ConstantHash {
    size_t operator()(int*) const { return 7; }
};
struct ThreeBuckets {
    // Uses the element's index within the array, so element 4 hashes to 4 % 3 = 1. The base must
    // point at the array in use before the pool hashes anything.
    size_t operator()(int* p) const { return size_t(p - base) % 3; }
    static inline int* base = nullptr;
};

// Random takes, releases and double releases checked against a plain model: idle objects come back last in,
// first out, and every release of an idle object is refused.
template <class Hash>
void ReleaseAndTakeAtRandomAgainstAPlainModel() {
    // Sized once and never grown, so the pointers handed to the pool stay valid.
    std::vector<int> storage(300);
    ThreeBuckets::base = storage.data();
    int next = 0;
    // The maximum of 1000 exceeds the 300 elements that can exist, so no release ever destroys one
    // and the model needs no such case.
    ObjectPool<int*, Hash> pool([&] { return &storage[size_t(next++)]; }, {}, {}, {}, true, 4, 1000);
    std::vector<int*> idle, out;
    // The fixed seed repeats the same sequence in each run and for each hash, so a failing step
    // number can be reproduced.
    std::mt19937 random(12);
    for (int step = 0; step < 4000; ++step) {
        const int roll = int(random() % 3);
        // A take needs an idle element or unused storage; this keeps the create callback from
        // running past element 299.
        if (roll == 0 && (!idle.empty() || next < 300)) {
            // Worked out before the call to Get, because creating an element advances next.
            int* expected = idle.empty() ? &storage[size_t(next)] : idle.back();
            if (!idle.empty()) idle.pop_back();
            ASSERT_EQ(pool.Get(), expected) << "step " << step;
            out.push_back(expected);
        } else if (roll == 1 && !out.empty()) {
            // Picks from anywhere among the taken elements, so releases do not simply mirror the
            // order of the takes.
            const size_t pick = random() % out.size();
            ASSERT_TRUE(pool.Release(out[pick])) << "step " << step;
            idle.push_back(out[pick]);
            out.erase(out.begin() + long(pick));
        } else if (!idle.empty()) {
            // Reached on a roll of 2, and also on a roll of 1 when nothing is out.
            ASSERT_FALSE(pool.Release(idle[random() % idle.size()]))
                << "step " << step << ": idle, must be refused";
        }
        ASSERT_EQ(pool.CountInactive(), int(idle.size()));
        ASSERT_EQ(pool.CountActive(), int(out.size()));
    }
}

TEST_F(ObjectPoolTest, TheCollectionCheckStaysExactThroughLongRunsOfTakesAndReleases) {
    // A failed assertion inside the helper leaves only the helper, so the remaining hashes are
    // still tried.
    ReleaseAndTakeAtRandomAgainstAPlainModel<std::hash<int*>>();
    ReleaseAndTakeAtRandomAgainstAPlainModel<ConstantHash>();
    ReleaseAndTakeAtRandomAgainstAPlainModel<ThreeBuckets>();
    console().Clear();  // the refused releases logged their errors
}

}  // namespace
}  // namespace Engine::Testing
