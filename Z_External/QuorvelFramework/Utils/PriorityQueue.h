#pragma once
// A bucket queue with integer priorities: the highest priority comes out first, and items of one priority
// in the order they arrived. The same item may wait several times; each entry comes out on its own.
// Emptied buckets are kept for later priorities, so a queue that is cleared and refilled (a search run
// again and again) stops allocating once it has seen its largest load.
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace Quorvel::Utils {

template <class T>
class PriorityQueue {
public:
    void Enqueue(const T& obj, int priority) {
        BucketFor(priority).items.push_back(obj);
        ++count;
    }

    // The empty value of T when nothing waits.
    T Pop() {
        if (container.empty()) return T{};
        auto highest = std::prev(container.end());
        Bucket& bucket = highest->second;
        T item = std::move(bucket.items[bucket.head++]);
        if (bucket.head == bucket.items.size()) Retire(highest);
        --count;
        return item;
    }

    int Size() const { return count; }

    void Clear() {
        while (!container.empty()) Retire(container.begin());
        count = 0;
    }

private:
    struct Bucket {
        std::vector<T> items;
        size_t head = 0;  // items before it have come out
    };
    using Container = std::map<int, Bucket>;  // a priority is present only while it holds items

    Bucket& BucketFor(int priority) {
        auto found = container.lower_bound(priority);
        if (found != container.end() && found->first == priority) return found->second;
        if (spare.empty()) return container.emplace_hint(found, priority, Bucket{})->second;
        typename Container::node_type node = std::move(spare.back());
        spare.pop_back();
        node.key() = priority;
        return container.insert(found, std::move(node))->second;
    }

    void Retire(typename Container::iterator bucket) {
        bucket->second.items.clear();
        bucket->second.head = 0;
        spare.push_back(container.extract(bucket));
    }

    Container container;
    std::vector<typename Container::node_type> spare;  // emptied buckets, capacity kept
    int count = 0;
};

}  // namespace Quorvel::Utils
