#pragma once
// An endless cursor over a sequence, for patrols: Loop goes 0, 1, ..., n-1, 0, ...; RoundTrip turns back at
// both ends (0, 1, ..., n-1, n-2, ..., 0, 1, ...) without repeating an end. The sequence is read again at
// every call, never copied, so it must outlive the traversal.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "Z_External/QuorvelFramework/FrameworkLog.h"

enum class TraversalMode : int32_t { RoundTrip = 0, Loop = 1 };
BOOST_DESCRIBE_ENUM(TraversalMode, RoundTrip, Loop)

template <class T>
class EnumerableTraversal {
public:
    // A null sequence behaves as an empty one.
    EnumerableTraversal(const std::vector<T>* items, TraversalMode mode)
        : items(items ? items : &Empty()), mode(mode) {}
    EnumerableTraversal(const std::vector<T>& items, TraversalMode mode)
        : EnumerableTraversal(&items, mode) {}

    int Length() const { return static_cast<int>(items->size()); }

    // Item 0 (the empty value when there is none); the cursor stays.
    T GetFirst() const { return items->empty() ? T{} : (*items)[0]; }

    T GetNext() {
        if (items->empty()) return T{};
        if (currentIndex >= Length()) {
            Quorvel::detail::CallerError("EnumerableTraversal",
                                         "The sequence shrank to " + std::to_string(Length()) +
                                             " items below the cursor at " + std::to_string(currentIndex));
            return T{};
        }
        return mode == TraversalMode::Loop ? GetNextLoop() : GetNextRoundTrip();
    }

private:
    static const std::vector<T>& Empty() {
        static const std::vector<T> none;
        return none;
    }

    T GetNextLoop() {
        const T& item = (*items)[currentIndex];
        currentIndex = (currentIndex + 1) % Length();
        return item;
    }

    T GetNextRoundTrip() {
        const int count = Length();
        if (count == 1) return (*items)[0];
        const int i = currentIndex;
        const T& item = (*items)[i];
        if (reverseDirection) {
            currentIndex = i - 1;
            if (i == 0) {
                currentIndex = 1;
                reverseDirection = false;
            }
        } else {
            currentIndex = i + 1;
            if (currentIndex == count) {
                currentIndex = count - 2;
                reverseDirection = true;
            }
        }
        return item;
    }

    const std::vector<T>* items;
    int currentIndex = 0;
    TraversalMode mode;
    bool reverseDirection = false;
};
