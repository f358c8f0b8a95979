#pragma once
// The components one engine subsystem steps each frame. Each component keeps its slot in the list, so
// leaving is O(1); a component that leaves while the list is being walked leaves a hole that the next walk
// closes, keeping the order in which components joined. Members join in OnEnable and leave in OnDisable:
// the lifecycle runs OnDisable before OnDestroy for every component whose OnEnable ran, so destruction
// needs no leaving of its own.
#include <cstddef>
#include <vector>

namespace Engine {

template <class T, auto SlotMember>
class ComponentList {
public:
    void Add(T& item) {
        if (item.*SlotMember >= 0) return;
        item.*SlotMember = static_cast<int>(items.size());
        items.push_back(&item);
    }
    void Remove(T& item) {
        const int slot = item.*SlotMember;
        if (slot < 0 || slot >= static_cast<int>(items.size()) || items[static_cast<size_t>(slot)] != &item)
            return;
        items[static_cast<size_t>(slot)] = nullptr;
        item.*SlotMember = -1;
        holes = true;
    }
    // Walks the members present when the walk starts; ones that join meanwhile wait for the next walk.
    template <class F>
    void ForEach(F&& visit) {
        if (walking == 0) Compact();
        ++walking;
        const size_t count = items.size();
        for (size_t i = 0; i < count; ++i)
            if (T* item = items[i]) visit(*item);
        --walking;
    }
    void Clear() {
        for (T* item : items)
            if (item) item->*SlotMember = -1;
        items.clear();
        holes = false;
    }
    int size() const { return static_cast<int>(items.size()); }

private:
    void Compact() {
        if (!holes) return;
        size_t kept = 0;
        for (T* item : items)
            if (item) {
                item->*SlotMember = static_cast<int>(kept);
                items[kept++] = item;
            }
        items.resize(kept);
        holes = false;
    }

    std::vector<T*> items;
    bool holes = false;
    int walking = 0;  // nested walks must not move members under an outer one
};

}  // namespace Engine
