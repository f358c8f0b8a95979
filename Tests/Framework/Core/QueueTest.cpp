/*
 * Checks two containers with an optional size limit that share an interface but differ in order:
 * Stack hands out the oldest item first and Heap the newest. They also differ in what they give up
 * when full, which the tests show by filling them and draining the rest into a string.
 */
#include <gtest/gtest.h>

#include "Z_External/QuorvelFramework/Utils/Queue.h"

namespace {

using Quorvel::Utils::Heap;
using Quorvel::Utils::Stack;

// Empties the queue one item at a time, so the string shows the dequeue order.
template <class Q>
std::string Drain(Q& q) {
    std::string out;
    while (q.CurrentSize() > 0) out += q.Dequeue();
    return out;
}

TEST(BoundedQueues, StackGivesOldestFirstAndHeapNewestFirst) {
    Stack<char> stack(3);
    Heap<char> heap(3);
    for (char c : std::string("abcd")) {
        stack.Enqueue(c);
        heap.Enqueue(c);
    }
    // Adding d to a full Stack drops the oldest item, a. In the Heap it replaces the newest, c, so
    // d, b and a remain.
    EXPECT_EQ(Drain(stack), "bcd");
    EXPECT_EQ(Drain(heap), "dba");

    Stack<char> open;
    for (char c : std::string("abc")) open.Enqueue(c);
    EXPECT_TRUE(open.IsInfinite());
    EXPECT_EQ(open.CurrentSize(), 3);
    EXPECT_EQ(Drain(open), "abc");
}

TEST(BoundedQueues, ResizeAndCopyToArray) {
    Stack<char> stack(-1);
    Heap<char> heap(-1);
    for (char c : std::string("abc")) {
        stack.Enqueue(c);
        heap.Enqueue(c);
    }
    std::vector<char> wrong(2, 'x');
    stack.CopyToArray(wrong);
    // An array of the wrong size is left untouched.
    EXPECT_EQ(wrong, (std::vector<char>{'x', 'x'}));
    std::vector<char> right(3);
    stack.CopyToArray(right);
    // The copy runs newest first, the reverse of the order in which Stack dequeues.
    EXPECT_EQ(right, (std::vector<char>{'c', 'b', 'a'}));
    stack.Resize(1);
    heap.Resize(1);
    // Shrinking follows the same rule as overflow: Stack keeps its newest item and Heap its
    // oldest.
    EXPECT_EQ(Drain(stack), "c");
    EXPECT_EQ(Drain(heap), "a");
}

TEST(BoundedQueuesDeathTest, EmptyDequeueIsACallerError) {
    Stack<int> empty(2);
    // The death is expected in debug builds only; with NDEBUG the macro merely runs the statement.
    EXPECT_DEBUG_DEATH(empty.Dequeue(), "caller error");
    Heap<int> zero(0);  // refused: holds one
    EXPECT_EQ(zero.Size(), 1);
    zero.Enqueue(1);
    zero.Enqueue(2);
    EXPECT_EQ(zero.Dequeue(), 2);
}

}  // namespace
