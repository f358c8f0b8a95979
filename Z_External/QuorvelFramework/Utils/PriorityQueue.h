#pragma once
// A bucket queue with integer priorities: the highest priority comes out first, and items of one priority
// in the order they arrived. The same item may wait several times; each entry comes out on its own.
#include <deque>
#include <map>

namespace Quorvel::Utils {

template <class T>
class PriorityQueue {
public:
    void Enqueue(const T& obj, int priority) {
        container[priority].push_back(obj);
        ++count;
    }

    // The empty value of T when nothing waits.
    T Pop() {
        if (container.empty()) return T{};
        auto highest = std::prev(container.end());
        T item = std::move(highest->second.front());
        highest->second.pop_front();
        if (highest->second.empty()) container.erase(highest);
        --count;
        return item;
    }

    int Size() const { return count; }

private:
    std::map<int, std::deque<T>> container;  // a priority is present only while it holds items
    int count = 0;
};

}  // namespace Quorvel::Utils
