#pragma once
// Calls of described member functions by name: animation events, timeline signal reactions and authored
// bindings name a method of a behaviour, which is found among the public member functions its class
// describes with Boost.Describe. A type takes part once its source file says ENGINE_REGISTER_INVOCABLE(Type).
// Methods taking no argument or one int, float, bool or string argument are callable; others are skipped.
// Kept in this one file so it can give way to the reflection layer's own invoker later.
#include <exception>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/TypeRegistry.h"

namespace Engine {

// The argument an authored call carries; the called method takes the one its parameter type asks for.
struct MethodArgument {
    int intParameter = 0;
    float floatParameter = 0.f;
    std::string stringParameter;

    BOOST_DESCRIBE_STRUCT(MethodArgument, (), (intParameter, floatParameter, stringParameter))
};

class MethodInvoker {
public:
    using Thunk = void (*)(Behaviour&, const MethodArgument&);
    using Accepts = bool (*)(const Behaviour&);

    template <class T>
    static void Register();

    // The described method `name` of the target's class (or of the nearest registered class it derives from),
    // or null.
    static Thunk Find(const Behaviour& target, std::string_view name);

    // Calls it; false when the target describes no such method. A throwing method is logged like a hook.
    static bool Invoke(Behaviour& target, std::string_view name, const MethodArgument& argument) {
        Thunk thunk = Find(target, name);
        if (!thunk) return false;
        try {
            thunk(target, argument);
        } catch (...) {
            Lifecycle::ReportException(target, std::string(name).c_str(), std::current_exception());
        }
        return true;
    }

private:
    struct Entry {
        std::type_index type;
        Accepts accepts;
        Thunk thunk;
    };
    struct Key {
        std::type_index type;
        std::string_view name;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return k.type.hash_code() ^ (std::hash<std::string_view>{}(k.name) * 31u);
        }
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Tables {
        // Every registered method by name, most recently registered type last.
        std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>> byName;
        // Resolved (dynamic type, name) pairs; the names point into byName's keys, which never move.
        std::unordered_map<Key, Thunk, KeyHash> resolved;
    };
    static Tables& tables() {
        static Tables t;
        return t;
    }

    // By value or by const reference: the argument record is never written through.
    template <class P, class D = std::decay_t<P>>
    static constexpr bool kSupported =
        (!std::is_lvalue_reference_v<P> ||
         std::is_const_v<std::remove_reference_t<P>>)&&(std::is_same_v<D, int> || std::is_same_v<D, float> ||
                                                        std::is_same_v<D, bool> ||
                                                        std::is_same_v<D, std::string> ||
                                                        std::is_same_v<D, std::string_view>);

    template <class P>
    static decltype(auto) Pick(const MethodArgument& a) {
        using D = std::decay_t<P>;
        if constexpr (std::is_same_v<D, int>)
            return a.intParameter;
        else if constexpr (std::is_same_v<D, float>)
            return a.floatParameter;
        else if constexpr (std::is_same_v<D, bool>)
            return a.intParameter != 0;
        else if constexpr (std::is_same_v<D, std::string_view>)
            return std::string_view(a.stringParameter);
        else
            return (a.stringParameter);
    }

    template <class F>
    struct Signature {
        static constexpr bool callable = false;
    };
    template <class C, class R, class... P>
    struct Signature<R (C::*)(P...)> {
        using Args = std::tuple<P...>;
        static constexpr bool callable = sizeof...(P) == 0 || (sizeof...(P) == 1 && (kSupported<P> && ...));
    };
    template <class C, class R, class... P>
    struct Signature<R (C::*)(P...) const> : Signature<R (C::*)(P...)> {};
    template <class C, class R, class... P>
    struct Signature<R (C::*)(P...) noexcept> : Signature<R (C::*)(P...)> {};
    template <class C, class R, class... P>
    struct Signature<R (C::*)(P...) const noexcept> : Signature<R (C::*)(P...)> {};

    template <class T, class M>
    static void Call(T& self, M method, const MethodArgument& a) {
        using Args = typename Signature<M>::Args;
        if constexpr (std::tuple_size_v<Args> == 0)
            (self.*method)();
        else
            (self.*method)(Pick<std::tuple_element_t<0, Args>>(a));
    }
};

template <class T>
void MethodInvoker::Register() {
    static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours receive calls by name");
    using Methods =
        boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_function |
                                                 boost::describe::mod_inherited>;
    Tables& t = tables();
    boost::mp11::mp_for_each<Methods>([&](auto descriptor) {
        using D = decltype(descriptor);
        if constexpr (Signature<std::remove_cv_t<decltype(D::pointer)>>::callable) {
            Entry entry{
                typeid(T), [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; },
                [](Behaviour& b, const MethodArgument& a) { Call(static_cast<T&>(b), D::pointer, a); }};
            auto& list = t.byName[std::string(D::name)];
            for (auto& e : list)
                if (e.type == entry.type) return;  // registered twice
            list.push_back(entry);
        }
    });
    t.resolved.clear();
}

inline MethodInvoker::Thunk MethodInvoker::Find(const Behaviour& target, std::string_view name) {
    Tables& t = tables();
    auto named = t.byName.find(name);
    if (named == t.byName.end()) return nullptr;
    const std::type_index type = typeid(target);
    Key key{type, named->first};
    if (auto hit = t.resolved.find(key); hit != t.resolved.end()) return hit->second;
    // The exact class first, then the most recently registered class the target derives from.
    Thunk found = nullptr;
    for (const Entry& e : named->second)
        if (e.type == type) found = e.thunk;
    for (auto it = named->second.rbegin(); !found && it != named->second.rend(); ++it)
        if (it->accepts(target)) found = it->thunk;
    t.resolved.emplace(key, found);
    return found;
}

// Calls `name` on `target`; false (and nothing called) when its class describes no such method.
inline bool InvokeByName(Behaviour& target, std::string_view name, const MethodArgument& argument = {}) {
    return MethodInvoker::Invoke(target, name, argument);
}

// Calls `name` on every behaviour of `object` that describes it, in component order; returns how many did.
// Stops early when a call destroys the object at once.
inline int InvokeOnBehaviours(GameObject& object, std::string_view name,
                              const MethodArgument& argument = {}) {
    Ref<GameObject> alive(object);
    int called = 0;
    for (size_t i = 0; i < object.components().size() && alive; ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components()[i].get());
        if (behaviour && InvokeByName(*behaviour, name, argument)) ++called;
    }
    return called;
}

// An authored call: a method by name on a target behaviour with an argument (signal reactions, bindings).
struct MethodCall {
    Ref<Behaviour> target;
    std::string methodName;
    MethodArgument argument;

    // False when the target is gone or describes no such method; the caller decides how to report it.
    bool Invoke() const {
        Behaviour* behaviour = target.get();
        return behaviour && InvokeByName(*behaviour, methodName, argument);
    }

    BOOST_DESCRIBE_STRUCT(MethodCall, (), (target, methodName, argument))
};

}  // namespace Engine

#define ENGINE_REGISTER_INVOCABLE(Type)                                               \
    static const bool ENGINE_CONCAT(engineInvocableRegistration_, __COUNTER__) = [] { \
        ::Engine::MethodInvoker::Register<Type>();                                    \
        return true;                                                                  \
    }();
