#pragma once
// Picks one item from a list with integer weights, each item's chance proportional to its weight: a value
// in 0..1 is scaled to the total weight and matched against the running sum in list order.
#include <algorithm>
#include <memory>
#include <vector>

#include "Engine/Core/Random.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"

namespace Quorvel::Utils {

template <class T>
class WeightedRandom {
public:
    struct WeightedItem {
        T item{};
        int weight = 0;
    };

    WeightedRandom() = default;
    // Shares the given entries: weight changes made here are seen by their owner too.
    explicit WeightedRandom(std::vector<std::shared_ptr<WeightedItem>> array) : items(std::move(array)) {}

    int Count() const { return static_cast<int>(items.size()); }
    void AddItem(T item, int weigth) {
        items.push_back(std::make_shared<WeightedItem>(WeightedItem{std::move(item), std::max(weigth, 0)}));
    }
    void SetWeight(const T& item, int newWeight) {
        if (WeightedItem* entry = Find(item)) entry->weight = std::max(newWeight, 0);
    }
    int GetWeight(const T& item) const {
        const WeightedItem* entry = const_cast<WeightedRandom*>(this)->Find(item);
        return entry ? entry->weight : -1;
    }
    void SetWeightIndex(int index, int newWeight) {
        if (index >= 0 && index < Count()) items[static_cast<size_t>(index)]->weight = newWeight;
    }
    int GetWeightIndex(int index) const {
        return index >= 0 && index < Count() ? items[static_cast<size_t>(index)]->weight : -1;
    }

    T RetrieveWithRand(float rand) const { return RetrieveObjectAtIndex(ConvertClampedRand(rand)); }
    T RetrieveWithRand() const { return RetrieveWithRand(Engine::Random::value()); }

private:
    WeightedItem* Find(const T& item) {
        for (auto& entry : items)
            if (entry->item == item) return entry.get();
        return nullptr;
    }
    int GetListWeight() const {
        int total = 0;
        for (const auto& entry : items) total += entry->weight;
        return total;
    }
    float ConvertClampedRand(float val) const {
        return std::clamp(val, 0.f, 1.f) * static_cast<float>(GetListWeight());
    }
    // Entry i owns [sum before it, sum before it + its weight); nothing to pick is reported.
    T RetrieveObjectAtIndex(float x) const {
        if (GetListWeight() <= 0) {
            ::Quorvel::detail::LogError("WeightedRandom", "Nothing to pick: no item has a weight above 0");
            return T{};
        }
        int sum = 0;
        for (const auto& entry : items) {
            sum += entry->weight;
            if (x < static_cast<float>(sum)) return entry->item;
        }
        return T{};
    }

    std::vector<std::shared_ptr<WeightedItem>> items;
};

}  // namespace Quorvel::Utils
