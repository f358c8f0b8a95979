/*
 * Checks a queue that hands out the item with the highest priority first, and items of equal
 * priority in the order they arrived. Enqueue files an item under its priority, Pop takes the next
 * one out, and Size counts those still waiting. Popping an empty queue is allowed and gives the
 * default value of the item type. Clear drops what is waiting and leaves the queue ready for use.
 */
#include "Z_External/QuorvelFramework/PriorityQueue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(PriorityQueue, HighestFirstThenArrivalOrder) {
    PriorityQueue<std::string> queue;
    queue.Enqueue("a", 1);
    queue.Enqueue("b", 5);
    queue.Enqueue("c", 5);
    queue.Enqueue("d", 3);
    std::vector<std::string> popped;
    std::vector<int> sizes;
    while (queue.Size() > 0) {
        // Taken before the pop, so the sizes run from 4 down to 1.
        sizes.push_back(queue.Size());
        popped.push_back(queue.Pop());
    }
    EXPECT_EQ(popped, (std::vector<std::string>{"b", "c", "d", "a"}));
    EXPECT_EQ(sizes, (std::vector<int>{4, 3, 2, 1}));
}

TEST(PriorityQueue, PrioritiesOrderByValueAlone) {
    Quorvel::Utils::PriorityQueue<int> queue;
    queue.Enqueue(1, 0);
    queue.Enqueue(2, -7);
    queue.Enqueue(3, INT_MAX);
    queue.Enqueue(4, INT_MIN);
    // Uses up the one item at INT_MAX, so the next Enqueue at that priority has to bring it back.
    EXPECT_EQ(queue.Pop(), 3);
    // A priority that emptied and comes back is still ordered by its value.
    queue.Enqueue(5, INT_MAX);
    queue.Enqueue(6, 0);
    queue.Enqueue(6, 0);  // the same item twice comes out twice
    std::vector<int> rest;
    while (queue.Size() > 0) rest.push_back(queue.Pop());
    // The order is 5 at INT_MAX, then 1, 6 and 6 at priority 0, then 2 at -7 and 4 at INT_MIN.
    EXPECT_EQ(rest, (std::vector<int>{5, 1, 6, 6, 2, 4}));
}

TEST(PriorityQueue, EmptyQueueGivesTheEmptyValue) {
    PriorityQueue<int*> queue;
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.Size(), 0);
    int x = 0;
    queue.Enqueue(&x, 2);
    EXPECT_EQ(queue.Pop(), &x);
    EXPECT_EQ(queue.Pop(), nullptr);
    // Popping while empty does not push the size below zero.
    EXPECT_EQ(queue.Size(), 0);
}

TEST(PriorityQueue, ClearedQueueStartsAfreshWithItsBucketsReused) {
    PriorityQueue<int> queue;
    for (int round = 0; round < 3; ++round) {
        queue.Enqueue(1, 4);
        queue.Enqueue(2, 9);
        queue.Enqueue(3, 4);
        EXPECT_EQ(queue.Pop(), 2);
        queue.Clear();  // items left waiting are dropped
        EXPECT_EQ(queue.Size(), 0);
        EXPECT_EQ(queue.Pop(), 0);
        // Buckets of other priorities come back ordered by their new value, first in first out.
        queue.Enqueue(10, 4 - round);
        // The priorities are 4 and 9 in the first round, 3 and 10 in the second, 2 and 11 in the
        // third, so later rounds also use values not seen before.
        queue.Enqueue(11, 9 + round);
        queue.Enqueue(12, 4 - round);
        queue.Enqueue(13, 9 + round);
        std::vector<int> popped;
        while (queue.Size() > 0) popped.push_back(queue.Pop());
        EXPECT_EQ(popped, (std::vector<int>{11, 13, 10, 12})) << "round " << round;
    }
}

}  // namespace
