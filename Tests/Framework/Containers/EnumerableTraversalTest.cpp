/*
 * Checks how a traversal hands out the items of a sequence in its two modes. A traversal is built
 * over a container and a mode, then GetNext reads the item at the cursor and moves on, while
 * GetFirst and Length leave the cursor alone. The cursor is the only state that builds up between
 * calls, so the order of the GetNext calls matters in each test.
 */
#include "Z_External/QuorvelFramework/EnumerableTraversal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Testing/World.h"

namespace {

// Moves the traversal's own cursor, so a later call goes on from where this one stopped.
std::string Walk(EnumerableTraversal<char>& traversal, int steps) {
    std::string order;
    for (int i = 0; i < steps; ++i) order += traversal.GetNext();
    return order;
}

TEST(EnumerableTraversal, LoopAndRoundTripOrders) {
    struct Case {
        std::vector<char> items;
        TraversalMode mode;
        int steps;
        std::string expected;
    };
    // A round trip does not repeat the item at either end: three items give A B C B and then A
    // again, a period of 4. With one item there is nowhere to turn, so it repeats.
    const Case cases[] = {
        {{'A', 'B', 'C'}, TraversalMode::Loop, 5, "ABCAB"},
        {{'A', 'B', 'C'}, TraversalMode::RoundTrip, 7, "ABCBABC"},
        {{'A', 'B', 'C', 'D'}, TraversalMode::RoundTrip, 9, "ABCDCBABC"},
        {{'A', 'B'}, TraversalMode::RoundTrip, 4, "ABAB"},
        {{'A'}, TraversalMode::RoundTrip, 3, "AAA"},
        {{'A'}, TraversalMode::Loop, 3, "AAA"},
    };
    for (const Case& c : cases) {
        EnumerableTraversal<char> traversal(c.items, c.mode);
        EXPECT_EQ(Walk(traversal, c.steps), c.expected);
        EXPECT_EQ(traversal.Length(), static_cast<int>(c.items.size()));
    }
}

TEST(EnumerableTraversal, FirstNeverMovesTheCursor) {
    const std::vector<char> items = {'A', 'B', 'C'};
    EnumerableTraversal<char> traversal(items, TraversalMode::Loop);
    EXPECT_EQ(traversal.GetFirst(), 'A');
    EXPECT_EQ(traversal.GetNext(), 'A');
    EXPECT_EQ(traversal.GetNext(), 'B');
    EXPECT_EQ(traversal.GetFirst(), 'A');
    EXPECT_EQ(traversal.GetNext(), 'C');
}

TEST(EnumerableTraversal, EmptyOrAbsentSequences) {
    const std::vector<int*> none;
    EnumerableTraversal<int*> empty(none, TraversalMode::RoundTrip);
    EnumerableTraversal<int*> absent(nullptr, TraversalMode::Loop);
    for (auto* traversal : {&empty, &absent}) {
        EXPECT_EQ(traversal->Length(), 0);
        EXPECT_EQ(traversal->GetFirst(), nullptr);
        EXPECT_EQ(traversal->GetNext(), nullptr);
    }
}

TEST(EnumerableTraversal, ReadsTheSequenceAfreshEachCall) {
    std::vector<char> items = {'A', 'B'};
    EnumerableTraversal<char> traversal(items, TraversalMode::Loop);
    EXPECT_EQ(traversal.GetNext(), 'A');
    items.push_back('C');
    EXPECT_EQ(traversal.Length(), 3);
    // One read left the cursor at index 1, so the walk gives B, the newly added C, then wraps to
    // A.
    EXPECT_EQ(Walk(traversal, 3), "BCA");
}

class EnumerableTraversalShrunk : public Engine::Testing::World {};

TEST_F(EnumerableTraversalShrunk, SequenceShrunkBelowTheCursorIsACallerError) {
    std::vector<char> items = {'A', 'B', 'C'};
    EnumerableTraversal<char> traversal(items, TraversalMode::Loop);
    Walk(traversal, 2);
    // After two reads the cursor is at index 2, which is past the end of a one-item list.
    items.resize(1);
    EXPECT_DEBUG_DEATH(EXPECT_EQ(traversal.GetNext(), '\0'), "");
}

}  // namespace
