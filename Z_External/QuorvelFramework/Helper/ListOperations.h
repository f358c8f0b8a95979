#pragma once
// The list and array operations that ArrayHelper and LibUtils share. The two differ only in how a few
// lookups compare elements, so they both derive from this one set.
#include <algorithm>
#include <iterator>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "Z_External/QuorvelFramework/FrameworkLog.h"

namespace Quorvel::Helper::detail {

template <class Range>
using ElementOf = std::remove_cvref_t<std::ranges::range_reference_t<Range>>;

class ListOperations {
public:
    // Appends obj unless the list already holds an equal one.
    template <class T>
    static bool AddUnique(std::vector<T>& list, const T& obj) {
        if (std::find(list.begin(), list.end(), obj) != list.end()) return false;
        list.push_back(obj);
        return true;
    }
    template <class T, class Range>
    static void MergeUnique(std::vector<T>& list, const Range& array) {
        for (const auto& element : array) AddUnique(list, static_cast<const T&>(element));
    }
    // Removes the first occurrence of each element of array.
    template <class T, class Range>
    static void Remove(std::vector<T>& list, const Range& array) {
        for (const auto& element : array) {
            auto found = std::find(list.begin(), list.end(), element);
            if (found != list.end()) list.erase(found);
        }
    }

    // The element at index clamped into the array; the array must hold one.
    template <class Range>
    static ElementOf<Range> GetAt(const Range& array, int index) {
        const int count = static_cast<int>(std::ranges::size(array));
        if (count == 0) {
            Quorvel::detail::CallerError("ArrayHelper",
                                         "GetAt(" + std::to_string(index) + ") on an empty array");
            return {};
        }
        return *std::next(std::ranges::begin(array), std::clamp(index, 0, count - 1));
    }
    // The last element, or the default value for an empty collection.
    template <class Range>
    static ElementOf<Range> GetLast(const Range& collection) {
        if (std::ranges::empty(collection)) return {};
        return *std::next(std::ranges::begin(collection), std::ranges::size(collection) - 1);
    }

    // Each element, from the front, gets a new result of predicate.
    template <class Range, class Predicate>
    requires std::is_invocable_r_v<ElementOf<Range>, Predicate&> static void Populate(Range& arr,
                                                                                      Predicate predicate) {
        for (auto& element : arr) element = predicate();
    }
    template <class Range, class Compute>
    static void Process(Range& array, Compute compute) {
        for (auto& element : array) element = compute(element);
    }
    // Copies as many elements as both hold; the rest of target stays.
    template <class Source, class Target>
    static void CopyToAnother(const Source& arr, Target& target) {
        const auto count = std::min(std::ranges::size(arr), std::ranges::size(target));
        std::copy_n(std::ranges::begin(arr), count, std::ranges::begin(target));
    }
    template <class Source, class T>
    static void CopyEntirely(const Source& arr, std::vector<T>& target) {
        target.assign(std::ranges::begin(arr), std::ranges::end(arr));
    }
};

}  // namespace Quorvel::Helper::detail
