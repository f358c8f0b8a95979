#pragma once
// Small lazily created holders: a plain-class singleton, a named setting value and a cached lookup.
#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/Ref.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/TypeNames.h"

namespace Quorvel {

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) CreateInstance();
        return *instance;
    }
    static bool IsValid() { return instance != nullptr; }
    static bool CreateInstance() {
        if (instance)
            Log::LogMsg(Log::MsgType::Warning, "Singleton",
                        "Trying to create multiple instance of <" + detail::TypeName<T>() + ">\n");
        else
            instance = std::make_unique<T>();
        return false;
    }

private:
    static inline std::unique_ptr<T> instance;
};

template <class Settings, class V>
class SettingProperty {
public:
    SettingProperty(std::string propertyName, V defaultValue)
        : propertyName(std::move(propertyName)), value(std::move(defaultValue)) {}
    const V& Value() {
        retrieved = true;
        return value;
    }
    const std::string& PropertyName() const { return propertyName; }
    bool Retrieved() const { return retrieved; }

private:
    std::string propertyName;
    V value;
    bool retrieved = false;
};

// A lookup of an engine object made once and kept; it runs again while it finds nothing and once the cached
// object has been destroyed, so it never hands out a dead object.
template <class T>
class CachedVariable {
public:
    explicit CachedVariable(std::function<T*()> retrieve) : retrieve(std::move(retrieve)) {}
    T* Var() {
        if (!var && retrieve) var = retrieve();
        return var.get();
    }
    T* Get() { return Var(); }

private:
    Engine::Ref<T> var;
    std::function<T*()> retrieve;
};

}  // namespace Quorvel
