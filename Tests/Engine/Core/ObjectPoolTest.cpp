/*
 * Checks the memory beneath objects and components: alignment, blocks that do not overlap, reuse
 * after freeing, and references that stay dead. The pool tests call PoolAllocate and PoolFree
 * directly, write a pattern into every live block and read it back. The World tests reach memory
 * through objects instead, destroying them with DestroyImmediate so that the next allocation may
 * reuse it. PoolFree takes the size as well as the pointer, so each block's size is kept until it
 * is freed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/detail/ObjectPool.h"
#include "Tests/Testing/World.h"

namespace Engine::Testing {
namespace {

struct Block {
    unsigned char* data;
    size_t size;
};

// Fills each block with its own byte, so that two blocks sharing memory show up as a wrong byte.
void Fill(const Block& b, size_t index) {
    // The remainder stays below 251 and so fits in one byte; the pattern repeats only after 251
    // blocks.
    std::memset(b.data, static_cast<int>(index % 251), b.size);
}
bool Intact(const Block& b, size_t index) {
    for (size_t i = 0; i < b.size; ++i)
        if (b.data[i] != static_cast<unsigned char>(index % 251)) return false;
    return true;
}

TEST(ObjectPoolTest, BlocksOfEverySizeAreAlignedAndNeverShared) {
    std::vector<Block> blocks;
    // Every size up to past the pooled limit, twice over, with frees in between so that freed blocks are
    // handed out again.
    for (int round = 0; round < 2; ++round)
        for (size_t size = 1; size <= detail::kMaxPooledSize + 64; size += 7) {
            Block b{static_cast<unsigned char*>(detail::PoolAllocate(size)), size};
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b.data) % detail::kPoolGranule, 0u) << size;
            blocks.push_back(b);
            if (blocks.size() % 3 == 0) {
                // Both statements work out size() / 2 before erase shrinks the vector, so the
                // block freed is the one dropped; with three blocks that is index 1.
                detail::PoolFree(blocks[blocks.size() / 2].data, blocks[blocks.size() / 2].size);
                blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(blocks.size() / 2));
            }
        }
    // All blocks are filled before the first is checked, since a later fill is what would damage
    // an overlapping earlier block.
    for (size_t i = 0; i < blocks.size(); ++i) Fill(blocks[i], i);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(Intact(blocks[i], i)) << "block of " << blocks[i].size;
    for (const Block& b : blocks) detail::PoolFree(b.data, b.size);
}

TEST(ObjectPoolTest, BlocksMayBeFreedOnAnotherThreadAndStayUsable) {
    constexpr int kCount = 2000;
    std::vector<void*> made(kCount);
    std::thread maker([&] {
        for (auto& p : made) p = detail::PoolAllocate(96);
    });
    // Joining first ensures that every pointer is written before this thread reads it.
    maker.join();
    for (void* p : made) detail::PoolFree(p, 96);  // they join this thread's free list
    std::vector<Block> again;
    // Asks for 2100 blocks after 2000 were freed, so at least 100 must come from elsewhere than
    // the returned ones.
    for (int i = 0; i < kCount + 100; ++i)
        again.push_back({static_cast<unsigned char*>(detail::PoolAllocate(96)), 96});
    for (size_t i = 0; i < again.size(); ++i) Fill(again[i], i);
    for (size_t i = 0; i < again.size(); ++i) ASSERT_TRUE(Intact(again[i], i));
    for (const Block& b : again) detail::PoolFree(b.data, b.size);
}

struct alignas(64) WideBehaviour : Behaviour {
    float lanes[16] = {};
};

class ObjectMemoryTest : public World {};

TEST_F(ObjectMemoryTest, ReferencesToAGoneObjectStayDeadWhenItsMemoryServesANewOne) {
    for (int i = 0; i < 50; ++i) {
        GameObject& old = Make("Old");
        Behaviour& oldBehaviour = old.AddComponent<Behaviour>();
        Ref<GameObject> oldRef(old);
        Ref<Behaviour> oldBehaviourRef(oldBehaviour);
        DestroyImmediate(old);
        // If Fresh lands at Old's address, a reference that compared addresses alone would seem
        // alive again.
        GameObject& fresh = Make("Fresh");
        Behaviour& freshBehaviour = fresh.AddComponent<Behaviour>();
        EXPECT_FALSE(oldRef) << "a spawn in the freed memory must not revive the old reference";
        EXPECT_TRUE(oldRef.IsDestroyed());
        EXPECT_FALSE(oldBehaviourRef);
        EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
        EXPECT_EQ(Ref<Behaviour>(freshBehaviour).get(), &freshBehaviour);
        DestroyImmediate(fresh);
    }
}

TEST_F(ObjectMemoryTest, OverAlignedComponentsKeepTheirAlignment) {
    GameObject& go = Make("Wide");
    std::vector<WideBehaviour*> wide;
    // Eight components, because a single one could fall on a 64-byte boundary by chance.
    for (int i = 0; i < 8; ++i) wide.push_back(&go.AddComponent<WideBehaviour>());
    for (WideBehaviour* w : wide) EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    DestroyImmediate(go);
}

}  // namespace
}  // namespace Engine::Testing
