#pragma once
// Array and list operations. Membership and the last-element test here compare by identity (the very same
// object; for pointers, the same pointee); LibUtils compares by equality.
#include <concepts>
#include <vector>

#include "Z_External/QuorvelFramework/Helper/ListOperations.h"

namespace Quorvel::Helper {

class ArrayHelper : public detail::ListOperations {
public:
    ArrayHelper() = delete;

    template <class Range, class T>
    static bool ArrayContains(const Range& array, const T& obj) {
        for (const auto& element : array)
            if (Same(element, obj)) return true;
        return false;
    }
    // The array must not be empty.
    template <class Range, class T>
    static bool IsLast(const Range& array, const T& obj) {
        if (std::ranges::empty(array)) {
            Quorvel::detail::CallerError("ArrayHelper", "IsLast on an empty array");
            return false;
        }
        return Same(*std::next(std::ranges::begin(array), std::ranges::size(array) - 1), obj);
    }

    template <class Range>
    static std::vector<detail::ElementOf<Range>> CreateCopy(const Range& collection) {
        return {std::ranges::begin(collection), std::ranges::end(collection)};
    }
    // The first equal position, or -1.
    template <class Range, class T>
    static int GetIndexOf(const Range& array, const T& obj) {
        int index = 0;
        for (const auto& element : array) {
            if (element == obj) return index;
            ++index;
        }
        return -1;
    }

    using ListOperations::Populate;
    template <class Range>
    static void Populate(Range& arr, const detail::ElementOf<Range>& val) {
        for (auto& element : arr) element = val;
    }

    // A new list of clones: Clone() where the element has one, a copy otherwise.
    template <class T>
    static std::vector<T> DeepClone(const std::vector<T>& list) {
        std::vector<T> clones;
        clones.reserve(list.size());
        for (const T& element : list) {
            if constexpr (requires {
                              { element.Clone() } -> std::convertible_to<T>;
                          })
                clones.push_back(element.Clone());
            else
                clones.push_back(element);
        }
        return clones;
    }

private:
    template <class E, class T>
    static bool Same(const E& element, const T& obj) {
        if constexpr (std::is_pointer_v<E>)
            return element == obj;
        else
            return static_cast<const void*>(&element) == static_cast<const void*>(&obj);
    }
};

}  // namespace Quorvel::Helper
