#pragma once
// Base of the global settings assets: Instance() is found lazily (the first asset of the type under
// "Quorvel", else a fresh asset with the class defaults), or set by Load(path) / LoadInstance(asset).
// GetProperty reads a field by name with its exact declared type.
#include <string>
#include <string_view>

#include "Engine/Core/Object.h"
#include "Engine/Core/Ref.h"
#include "Engine/Reflection/Reflection.h"
#include "Engine/Reflection/TypeName.h"
#include "Engine/Resources/Resources.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/TypeNames.h"

namespace Quorvel {

template <class T>
class GlobalSettings : public Engine::Object {
public:
    static T& Instance() {
        if (T* t = instance.get()) return *t;
        std::vector<T*> found = Engine::Resources::LoadAll<T>("Quorvel");
        instance = found.empty() ? &Engine::Resources::CreateInstance<T>() : found.front();
        return *instance.get();
    }

    static void Load(std::string_view resourcePath) {
        instance = Engine::Resources::Load<T>(resourcePath);
        if (!instance)
            Log::LogMsg(
                Log::MsgType::Error, "GlobalSettings",
                "There is no GameSettings[" + detail::TypeName<T>() + "] at : " + std::string(resourcePath));
    }

    static void LoadInstance(T* newInstance) {
        instance = newInstance;
        if (!newInstance)
            Log::LogMsg(Log::MsgType::Warning, "GlobalSettings",
                        "There is no instance GameSettings[" + detail::TypeName<T>() + "]");
    }

    // The field `propName` of the settings when it exists with exactly type V; otherwise the default, logged.
    template <class V>
    static V GetProperty(std::string_view propName, V defaultValue) {
        V value{};
        std::string actual;
        switch (Engine::Reflection::GetField(Instance(), propName, value, &actual)) {
            case Engine::Reflection::FieldAccess::Ok:
                return value;
            case Engine::Reflection::FieldAccess::NoSuchField:
                Log::LogMsg(
                    Log::MsgType::Error, "GlobalSettings",
                    "The property " + std::string(propName) + " does not exist in " + detail::TypeName<T>());
                return defaultValue;
            case Engine::Reflection::FieldAccess::TypeMismatch:
                Log::LogMsg(Log::MsgType::Error, "GlobalSettings",
                            "The property " + std::string(propName) + " type wanted incoherency (Wanted:" +
                                Engine::TypeNameOf<V>() + " - Current: " + actual + ")");
                return defaultValue;
        }
        return defaultValue;
    }

    static std::string DefaultPath() { return detail::TypeName<T>(); }

private:
    static inline Engine::Ref<T> instance;

    BOOST_DESCRIBE_CLASS(GlobalSettings, (Engine::Object), (), (), ())
};

}  // namespace Quorvel
