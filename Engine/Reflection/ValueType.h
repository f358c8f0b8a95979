#pragma once
// What a described field holds, as plain data built at compile time: a bool, an integer of some width, a
// float, an enum, a string, a reference, an optional, an owning pointer, a vector or array of some element,
// or a described record; with the few operations a format needs to walk and fill such a value without
// knowing its C++ type. Formats (JSON) work from these at run time, so registering a type instantiates no
// format code.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <boost/describe/enum_from_string.hpp>

#include "Engine/Reflection/TypeName.h"
#include "Engine/Reflection/ValueKind.h"

namespace Engine {

class ClassDescription;
template <class T>
const ClassDescription& DescribeClass();

struct ValueType {
    enum class Kind : std::uint8_t {
        Bool,
        Signed,    // signed integer of `size` bytes
        Unsigned,  // unsigned integer of `size` bytes
        Float,     // floating point of `size` bytes
        Enum,      // underlying integer of `size` bytes, signed when `isSigned`
        String,    // std::string
        Reference,
        Optional,
        Pointer,  // std::unique_ptr or std::shared_ptr
        Vector,
        Array,
        Record,
        Unsupported,
    };

    Kind kind = Kind::Unsupported;
    std::uint8_t size = 0;
    bool isSigned = false;
    // Integers and enums: the range of the (underlying) integer.
    long long min = 0;
    unsigned long long max = 0;
    std::string (*name)() = nullptr;  // the readable type name
    // Optionals, pointers, vectors and arrays: what they hold.
    const ValueType* element = nullptr;

    // Enums: the value named `text`, false when no enumerator has that name; null when the enum has no
    // described enumerators.
    bool (*fromName)(const char* text, void* value) = nullptr;
    // Records.
    const ClassDescription& (*describe)() = nullptr;
    // References: the target type, and storing a target of that type (false when the object is not one).
    const std::type_info* target = nullptr;
    bool (*assign)(void* reference, Object* object) = nullptr;

    // Optionals and pointers: the held value, null when empty.
    const void* (*get)(const void* value) = nullptr;
    // References, optionals and pointers: empties the value.
    void (*reset)(void* value) = nullptr;
    // Optionals: the held value, made with its defaults when empty.
    void* (*emplace)(void* value) = nullptr;

    // Pointers to polymorphic described records, held by their most-derived registered class.
    bool polymorphic = false;
    // Pointers otherwise: holds a new default value and returns it; null when one cannot be made.
    void* (*create)(void* pointer) = nullptr;
    const TypeInfo* (*declaredType)() = nullptr;
    const TypeInfo* (*dynamicType)(const void* held) = nullptr;
    const void* (*mostDerived)(const void* held) = nullptr;
    const char* (*dynamicTypeId)(const void* held) = nullptr;  // the mangled name of its dynamic class
    // Holds a new instance of the registered `type` and returns its most-derived address.
    void* (*adopt)(void* pointer, const TypeInfo& type) = nullptr;

    // Vectors and arrays. Arrays have `count` cells; vectors `length` of them, laid out `stride` bytes
    // apart from `data` (except for vectors of bool, read and written through `getBit` and `setBit`).
    std::size_t count = 0;
    std::size_t stride = 0;
    std::size_t (*length)(const void* value) = nullptr;
    void* (*data)(void* value) = nullptr;
    // Empties the vector and gives it `cells` default cells.
    void (*resize)(void* value, std::size_t cells) = nullptr;
    void (*erase)(void* value, std::size_t cell) = nullptr;
    bool (*getBit)(const void* value, std::size_t cell) = nullptr;
    void (*setBit)(void* value, std::size_t cell, bool bit) = nullptr;

    const void* Cell(const void* value, std::size_t i) const {
        return static_cast<const char*>(data(const_cast<void*>(value))) + i * stride;
    }
    void* Cell(void* value, std::size_t i) const { return static_cast<char*>(data(value)) + i * stride; }
    std::size_t Cells(const void* value) const { return kind == Kind::Array ? count : length(value); }
};

namespace detail {
template <class T>
constexpr ValueType MakeValueType();
}  // namespace detail

// The description of values of type T.
template <class T>
inline constexpr ValueType kValueTypeOf = detail::MakeValueType<T>();

namespace detail {

template <class I>
constexpr ValueType IntegerType(ValueType::Kind kind) {
    ValueType t;
    t.kind = kind;
    t.size = sizeof(I);
    t.isSigned = std::is_signed_v<I>;
    t.min = static_cast<long long>(std::numeric_limits<I>::min());
    t.max = static_cast<unsigned long long>(std::numeric_limits<I>::max());
    return t;
}

template <class P>
constexpr void DescribePointer(ValueType& t) {
    using U = typename P::element_type;
    t.kind = ValueType::Kind::Pointer;
    t.element = &kValueTypeOf<U>;
    t.get = [](const void* p) -> const void* { return static_cast<const P*>(p)->get(); };
    t.reset = [](void* p) { static_cast<P*>(p)->reset(); };
    if constexpr (std::is_polymorphic_v<U> && kIsRecord<U>) {
        t.polymorphic = true;
        t.declaredType = [] { return TypeRegistry::Of<U>(); };
        t.dynamicType = [](const void* u) { return DynamicTypeOf(*static_cast<const U*>(u)); };
        t.mostDerived = [](const void* u) { return MostDerived(*static_cast<const U*>(u)); };
        t.dynamicTypeId = [](const void* u) { return typeid(*static_cast<const U*>(u)).name(); };
        t.adopt = [](void* p, const TypeInfo& type) -> void* {
            U* made = MakeAs<U>(type);
            static_cast<P*>(p)->reset(made);
            return const_cast<void*>(MostDerived(*made));
        };
    } else if constexpr (std::is_default_constructible_v<U>) {
        t.create = [](void* p) -> void* {
            static_cast<P*>(p)->reset(new U());
            return static_cast<P*>(p)->get();
        };
    }
}

template <class T>
constexpr void DescribeList(ValueType& t) {
    using E = typename T::value_type;
    t.element = &kValueTypeOf<E>;
    if constexpr (IsArray<T>::value) {
        t.kind = ValueType::Kind::Array;
        t.count = std::tuple_size_v<T>;
        t.stride = sizeof(E);
        t.data = [](void* v) -> void* { return static_cast<T*>(v)->data(); };
    } else {
        t.kind = ValueType::Kind::Vector;
        t.length = [](const void* v) { return static_cast<const T*>(v)->size(); };
        t.resize = [](void* v, std::size_t cells) {
            static_cast<T*>(v)->clear();
            static_cast<T*>(v)->resize(cells);
        };
        t.erase = [](void* v, std::size_t cell) {
            T& list = *static_cast<T*>(v);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(cell));
        };
        if constexpr (std::is_same_v<E, bool>) {
            t.getBit = [](const void* v, std::size_t cell) -> bool {
                return (*static_cast<const T*>(v))[cell];
            };
            t.setBit = [](void* v, std::size_t cell, bool bit) { (*static_cast<T*>(v))[cell] = bit; };
        } else {
            t.stride = sizeof(E);
            t.data = [](void* v) -> void* { return static_cast<T*>(v)->data(); };
        }
    }
}

template <class T>
constexpr ValueType MakeValueType() {
    using Kind = ValueType::Kind;
    ValueType t;
    if constexpr (std::is_same_v<T, bool>) {
        t.kind = Kind::Bool;
    } else if constexpr (std::is_enum_v<T>) {
        t = IntegerType<std::underlying_type_t<T>>(Kind::Enum);
        if constexpr (boost::describe::has_describe_enumerators<T>::value)
            t.fromName = [](const char* text, void* v) {
                return boost::describe::enum_from_string(text, *static_cast<T*>(v));
            };
    } else if constexpr (std::is_integral_v<T>) {
        t = IntegerType<T>(std::is_unsigned_v<T> ? Kind::Unsigned : Kind::Signed);
    } else if constexpr (std::is_floating_point_v<T>) {
        t.kind = Kind::Float;
        t.size = sizeof(T);
    } else if constexpr (std::is_same_v<T, std::string>) {
        t.kind = Kind::String;
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::target;
        t.kind = Kind::Reference;
        t.target = &typeid(U);
        t.reset = [](void* v) { static_cast<T*>(v)->Reset(); };
        t.assign = [](void* ref, Object* object) {
            U* target = dynamic_cast<U*>(object);
            if (!target) return false;
            *static_cast<T*>(ref) = target;
            return true;
        };
    } else if constexpr (IsOptional<T>::value) {
        t.kind = Kind::Optional;
        t.element = &kValueTypeOf<typename T::value_type>;
        t.get = [](const void* v) -> const void* {
            const T& o = *static_cast<const T*>(v);
            return o ? &*o : nullptr;
        };
        t.reset = [](void* v) { static_cast<T*>(v)->reset(); };
        t.emplace = [](void* v) -> void* {
            T& o = *static_cast<T*>(v);
            if (!o) o.emplace();
            return &*o;
        };
    } else if constexpr (IsOwningPtr<T>::value) {
        DescribePointer<T>(t);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        DescribeList<T>(t);
    } else if constexpr (kIsRecord<T>) {
        t.kind = Kind::Record;
        t.describe = &DescribeClass<T>;
    }
    t.name = &TypeNameOf<T>;
    return t;
}

}  // namespace detail
}  // namespace Engine
