#pragma once
// Small list-backed containers that may be bounded: Stack gives items back oldest first, Heap newest first.
// A full bounded container makes room for a new item by giving one up.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Z_External/QuorvelFramework/FrameworkLog.h"
#include "Z_External/QuorvelFramework/Log.h"

namespace Quorvel::Utils {

template <class T>
class Queue {
public:
    virtual ~Queue() = default;

    virtual void Enqueue(T obj) = 0;
    // Caller errors on an empty container: asserted in debug builds, logged and defaulted otherwise.
    T Dequeue() {
        if (queue.empty()) return Empty("Dequeue");
        T item = std::move(queue.back());
        queue.pop_back();
        return item;
    }
    T GetHead() const {
        if (queue.empty()) return Empty("GetHead");
        return queue.back();
    }

    int Size() const { return infiniteSize ? static_cast<int>(queue.capacity()) : bound; }
    int CurrentSize() const { return static_cast<int>(queue.size()); }
    bool IsInfinite() const { return infiniteSize; }
    bool Contains(const T& obj) const { return std::find(queue.begin(), queue.end(), obj) != queue.end(); }
    bool Contains(const std::function<bool(const T&)>& predicate) const {
        return std::any_of(queue.begin(), queue.end(), predicate);
    }
    void Clear() { queue.clear(); }
    T ElementAt(int index) const {
        if (index < 0 || index >= CurrentSize()) return Empty("ElementAt");
        return queue[index];
    }
    void CopyToArray(std::vector<T>& array) const {
        if (array.size() != queue.size()) {
            Log::LogMsg(Log::MsgType::Error, "Queue", "Unable to copy the queue to the array");
            return;
        }
        std::copy(queue.begin(), queue.end(), array.begin());
    }
    void Resize(int size) {
        if (size == Size()) return;
        infiniteSize = size == -1;
        if (infiniteSize) return;
        size = ValidBound(size);
        while (CurrentSize() > size) Dequeue();
        bound = size;
        queue.reserve(size);
    }

protected:
    explicit Queue(int size) : infiniteSize(size == -1), bound(infiniteSize ? 0 : ValidBound(size)) {
        if (!infiniteSize) queue.reserve(bound);
    }
    bool IsFull() const { return !infiniteSize && CurrentSize() >= bound; }

    std::vector<T> queue;

private:
    // A bound below 1 could never hold an item: refused, and the container holds one.
    static int ValidBound(int size) {
        if (size >= 1) return size;
        Log::LogMsg(
            Log::MsgType::Error, "Queue",
            "A bounded queue needs a size of at least 1 (or -1 for no bound); got " + std::to_string(size));
        return 1;
    }
    static T Empty(const char* operation) {
        ::Quorvel::detail::CallerError("Queue",
                                       std::string(operation) + " called without an item at that place");
        return T{};
    }

    bool infiniteSize;
    int bound;
};

// Gives items back oldest first; a full bounded stack gives up its oldest item.
template <class T>
class Stack : public Queue<T> {
public:
    explicit Stack(int size = -1) : Queue<T>(size) {}
    void Enqueue(T obj) override {
        if (this->IsFull()) this->Dequeue();
        this->queue.insert(this->queue.begin(), std::move(obj));
    }
};

// Gives items back newest first; a full bounded heap gives up the newest item it already holds.
template <class T>
class Heap : public Queue<T> {
public:
    explicit Heap(int size = -1) : Queue<T>(size) {}
    void Enqueue(T obj) override {
        if (this->IsFull()) this->Dequeue();
        this->queue.push_back(std::move(obj));
    }
};

}  // namespace Quorvel::Utils
