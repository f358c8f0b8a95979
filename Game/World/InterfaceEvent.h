#pragma once
// The record handed to every interface handler: the event's id and an optional payload. A payload is kept
// with its exact type: a value as itself, a pointer as the object it points at with that object's run-time
// class, so a handler can ask whether the payload is exactly what it expects (a derived class is not).
#include <any>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

class InterfaceEvent {
public:
    std::string eventId;

    const std::string& Id() const { return eventId; }
    bool HasData() const { return data.has_value(); }

    static InterfaceEvent GenerateEvent(std::string id) {
        InterfaceEvent event;
        event.eventId = std::move(id);
        return event;
    }
    // A null pointer carries no data; a value always does.
    template <class T>
    static InterfaceEvent GenerateEvent(std::string id, T payload) {
        InterfaceEvent event = GenerateEvent(std::move(id));
        if constexpr (std::is_pointer_v<T>) {
            if (payload) {
                event.data = static_cast<const void*>(MostDerived(payload));
                event.pointee = &typeid(*payload);
            }
        } else if constexpr (!std::is_null_pointer_v<T>) {
            event.data = std::move(payload);
        }
        return event;
    }

    template <class T>
    bool DataIsType() const {
        if (!data.has_value()) return false;
        if constexpr (std::is_pointer_v<T>)
            return pointee && *pointee == typeid(std::remove_cv_t<std::remove_pointer_t<T>>);
        else
            return !pointee && data.type() == typeid(T);
    }

    // The payload as T when it is exactly a T, else T's empty value.
    template <class T>
    T RetrieveData() const {
        if (!DataIsType<T>()) return T{};
        if constexpr (std::is_pointer_v<T>)
            return static_cast<T>(const_cast<void*>(std::any_cast<const void*>(data)));
        else
            return std::any_cast<T>(data);
    }

private:
    template <class U>
    static const void* MostDerived(U* pointer) {
        if constexpr (std::is_polymorphic_v<U>)
            return dynamic_cast<const void*>(pointer);
        else
            return pointer;
    }

    std::any data;
    const std::type_info* pointee = nullptr;  // set for pointer payloads: the pointed object's class
};
