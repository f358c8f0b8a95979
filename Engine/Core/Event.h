#pragma once
// A multicast callback list with value semantics.
// - Raising walks a snapshot taken when the raise starts: a handler removed meanwhile still runs this time,
//   one added does not.
// - Handlers bound as (object, member function) are equal when both match; removal takes the last equal
// entry.
// - Lambdas are equal only to the token Add returned for them.
// - A handler bound to an engine object that has been destroyed is skipped and dropped.
// - Add and Remove may be called from any thread: the list is replaced atomically.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "Engine/Core/Object.h"

namespace Engine {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

namespace detail {
inline std::atomic<uint64_t> nextEventToken{1};
}

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event& other) : handlers(other.handlers.load()) {}
    Event& operator=(const Event& other) {
        if (this != &other) handlers.store(other.handlers.load());
        return *this;
    }

    template <class T, class R, class... P>
    void Add(T* target, R (T::*method)(P...)) {
        AddEntry(Bound(target, method));
    }
    template <class T, class R, class... P>
    void Remove(T* target, R (T::*method)(P...)) {
        RemoveWhere(Identity(target, method), 0);
    }

    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    EventToken Add(F&& callback) {
        return AddCallback(nullptr, std::forward<F>(callback));
    }
    // A lambda that lives as long as its owner: dropped once the owner is destroyed.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...>>>
    EventToken Add(const Object* owner, F&& callback) {
        return AddCallback(owner, std::forward<F>(callback));
    }
    void Remove(EventToken token) {
        if (token) RemoveWhere(Key{}, token.id);
    }

    void Clear() { handlers.store(nullptr); }
    int Count() const {
        auto snap = handlers.load();
        return snap ? static_cast<int>(snap->size()) : 0;
    }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) const {
        auto snap = handlers.load();
        if (!snap) return;
        bool sawDead = false;
        for (const Handler& h : *snap) {
            if (h.ownerSlot != 0 && !ObjectTable::IsAlive(h.ownerSlot, h.ownerGeneration)) {
                sawDead = true;
                continue;
            }
            h.call(args...);
        }
        if (sawDead) const_cast<Event*>(this)->DropDead();
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Key {
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Key&) const = default;
    };
    struct Handler {
        std::function<void(Args...)> call;
        Key key;
        uint64_t token = 0;
        uint32_t ownerSlot = 0;  // 0: not bound to an engine object's life
        uint32_t ownerGeneration = 0;
    };
    using List = std::vector<Handler>;

    template <class T, class M>
    static Key Identity(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method), "member pointer larger than expected");
        Key k;
        k.target = static_cast<const void*>(target);
        std::memcpy(k.method.data(), &method, sizeof(M));
        return k;
    }

    template <class T, class R, class... P>
    static Handler Bound(T* target, R (T::*method)(P...)) {
        Handler h;
        h.call = [target, method](Args... args) { (target->*method)(args...); };
        h.key = Identity(target, method);
        BindLife(h, target);
        return h;
    }

    template <class T>
    static void BindLife(Handler& h, const T* target) {
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else if constexpr (std::is_polymorphic_v<T>)
            object = dynamic_cast<const Object*>(target);
        if (object && !object->isInvalidated()) {
            h.ownerSlot = object->handleSlot();
            h.ownerGeneration = object->handleGeneration();
        }
    }

    template <class F>
    EventToken AddCallback(const Object* owner, F&& callback) {
        Handler h;
        h.call = std::function<void(Args...)>(std::forward<F>(callback));
        h.token = detail::nextEventToken.fetch_add(1);
        if (owner) BindLife(h, owner);
        EventToken token{h.token};
        AddEntry(std::move(h));
        return token;
    }

    template <class Mutate>
    void Update(Mutate mutate) {
        auto current = handlers.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            if (!mutate(*next)) return;
            std::shared_ptr<const List> replacement = next->empty() ? nullptr : std::move(next);
            if (handlers.compare_exchange_weak(current, replacement)) return;
        }
    }

    void AddEntry(Handler h) {
        Update([&](List& list) {
            list.push_back(h);
            return true;
        });
    }

    void RemoveWhere(const Key& key, uint64_t token) {
        Update([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                bool match = token ? it->token == token : (it->token == 0 && it->key == key);
                if (match) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    void DropDead() {
        Update([](List& list) {
            auto dead = [](const Handler& h) {
                return h.ownerSlot != 0 && !ObjectTable::IsAlive(h.ownerSlot, h.ownerGeneration);
            };
            return std::erase_if(list, dead) > 0;
        });
    }

    mutable std::atomic<std::shared_ptr<const List>> handlers;
};

}  // namespace Engine
