#pragma once
// Base of every scene-wide manager: the first copy that wakes registers itself as the one instance of T,
// optionally survives scene changes, and is reached through Instance(); later copies remove themselves.
#include <typeinfo>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Z_External/QuorvelFramework/Log.h"
#include "Z_External/QuorvelFramework/TypeNames.h"

namespace Quorvel {

template <class T>
class SingletonBehaviour : public Engine::Behaviour {
public:
    bool dontDestroyOnLoad = true;  // authored

    // The registered instance, or null with a warning at every access while none is present.
    static T* Instance() {
        if (T* t = instance.get()) return t;
        Log::LogMsg(Log::MsgType::Warning, "SingletonBehaviour",
                    "Trying to access a non instanciated singleton <" + detail::TypeName<T>() + ">");
        return nullptr;
    }
    static bool IsValid() { return static_cast<bool>(instance); }
    // The registered instance as a U; null when none is registered. An instance of another type is a
    // programming error and throws.
    template <class U>
    static U* InstanceAs() {
        T* registered = instance.get();
        if (!registered) return nullptr;
        U* cast = dynamic_cast<U*>(registered);
        if (!cast) throw std::bad_cast();
        return cast;
    }

    bool DontDestroyObjectOnLoad() const { return dontDestroyOnLoad; }
    void SetDontDestroyObjectOnLoad(bool value) {
        if (value == dontDestroyOnLoad) return;
        if (!value) {
            Log::LogMsg(Log::MsgType::Error, "SingletonBehaviour", "Unable to undo dont destroy on load",
                        &gameObject());
            return;
        }
        KeepAcrossScenes();
        dontDestroyOnLoad = true;
    }
    // Managers that must never survive a scene change override this to return false.
    virtual bool ShouldDontDestroyOnLoad() const { return dontDestroyOnLoad; }

    void Awake() override {
        CreateInstance();
        if (instance.get() == static_cast<const Engine::Behaviour*>(this)) {
            awakened = true;
            SingletonAwake();
        }
    }
    void OnDestroy() override { SingletonDestroy(); }

protected:
    virtual void SingletonAwake() {}
    // Runs for every copy, registered or not; WasRegistered() tells which.
    virtual void SingletonDestroy() {}
    // True once this copy registered and ran SingletonAwake.
    bool WasRegistered() const { return awakened; }

    bool CreateInstance() {
        const std::string objectName = gameObject().name();
        if (instance) {
            Log::LogMsg(Log::MsgType::Warning, "SingletonBehaviour",
                        "Trying to create multiple instance of <" + detail::TypeName<T>() +
                            ">\nLinked game object : [" + objectName + "]");
            Engine::Destroy(this);
            return false;
        }
        std::vector<T*> found = Engine::FindObjectsOfType<T>();
        if (found.size() == 1) {
            instance = found.front();
        } else if (found.empty()) {
            Log::LogMsg(Log::MsgType::Error, "SingletonBehaviour",
                        "Something went wrong with " + detail::TypeFullName<T>() +
                            ", Unable to find it in the scene.\nSelected instance: " + objectName);
        } else {
            Log::LogMsg(Log::MsgType::Warning, "SingletonBehaviour",
                        "Multiple component of " + detail::TypeFullName<T>() +
                            " are added to the scene.\nSelected instance: " + objectName);
            if (T* self = dynamic_cast<T*>(this)) instance = self;
        }
        if (ShouldDontDestroyOnLoad()) KeepAcrossScenes();
        return true;
    }

    void DestroySingleton() {
        if (instance.get() == static_cast<const Engine::Behaviour*>(this)) instance.Reset();
        Engine::Destroy(this);
    }

private:
    void KeepAcrossScenes() {
        gameObject().transform().SetParent(nullptr, true);
        Engine::DontDestroyOnLoad(&gameObject());
    }

    static inline Engine::Ref<T> instance;
    bool awakened = false;

    BOOST_DESCRIBE_CLASS(SingletonBehaviour, (Engine::Behaviour), (dontDestroyOnLoad), (), ())
};

// Base of components of which a scene holds exactly one, without a global accessor.
template <class T>
class SingleBehaviour : public Engine::Behaviour {
public:
    void Awake() override {
        if (CreateObject()) SingleAwake();
    }

protected:
    virtual void SingleAwake() {}

    // Counts the active copies; a copy that finds none or several removes its own component.
    bool CreateObject() {
        const size_t count = Engine::FindObjectsOfType<T>().size();
        if (count == 1) return true;
        const std::string objectName = gameObject().name();
        if (count == 0)
            Log::LogMsg(Log::MsgType::Error, "SingleBehavior",
                        "Something went wrong with " + detail::TypeFullName<T>() +
                            ", Unable to find it in the scene.\nSelected instance: " + objectName,
                        &gameObject());
        else
            Log::LogMsg(Log::MsgType::Warning, "SingleBehavior",
                        "Multiple component of " + detail::TypeFullName<T>() +
                            " are added to the scene.\nSelected instance: " + objectName);
        Engine::Destroy(this);
        return false;
    }

    BOOST_DESCRIBE_CLASS(SingleBehaviour, (Engine::Behaviour), (), (), ())
};

}  // namespace Quorvel
