/*
 * Chooses at compile time, from a value's type, how to copy it or redirect the references inside
 * it. CopyValue and RemapValue handle single values and hand records to CopyRecord and
 * RemapRecord, whose per-field functions call back into these templates, so nested records,
 * vectors and owned objects are reached by recursion.
 */
#pragma once
// Copying and reference walks over field values: owning pointers are cloned (by their registered class
// when polymorphic), records are copied field by field, references are redirected through a lookup.
#include <functional>
#include <type_traits>

#include "Engine/Reflection/ValueKind.h"

namespace Engine {

// Declared here and defined in ClassDescription.h, which includes this header; including it back
// would be circular.
class ClassDescription;
template <class T>
const ClassDescription& DescribeClass();

using ObjectLookup = std::function<Object*(const Object*)>;

namespace detail {

void CopyRecord(const ClassDescription& description, void* to, const void* from);
void RemapRecord(const ClassDescription& description, void* self, const ObjectLookup& lookup);

template <class T>
void CopyValue(T& to, const T& from);

template <class P>
void ClonePointer(P& to, const P& from) {
    using U = typename P::element_type;
    if (!from) {
        to.reset();
        return;
    }
    if constexpr (std::is_polymorphic_v<U> && kIsRecord<U>) {
        const TypeInfo* type = DynamicTypeOf(*from);
        if (type && type->description() && type->construct) {
            U* made = MakeAs<U>(*type);
            to.reset(made);
            // Field addresses are computed from the start of the described class, and a U base may
            // sit at another offset inside it, so both sides are first converted to their most
            // derived address.
            CopyRecord(*type->description(), const_cast<void*>(MostDerived(*made)), MostDerived(*from));
            return;
        }
    }
    if constexpr (std::is_copy_constructible_v<U> && !std::is_abstract_v<U>)
        to.reset(new U(*from));
    else if constexpr (std::is_copy_assignable_v<P>)
        to = from;  // shared and not clonable: the copy shares the value
    else
        to.reset();
}

template <class T>
void CopyValue(T& to, const T& from) {
    if constexpr (IsOwningPtr<T>::value) {
        ClonePointer(to, from);
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (std::is_copy_assignable_v<T> && !IsOwningPtr<E>::value && !kIsRecord<E>) {
            to = from;
        } else {
            to.clear();
            // Clearing first makes every element freshly constructed, so nothing from the old
            // contents remains in a field that the element copy leaves alone.
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) CopyValue(to[i], from[i]);
        }
    } else if constexpr (kIsRecord<T> && !std::is_copy_assignable_v<T>) {
        CopyRecord(DescribeClass<T>(), &to, &from);
    } else if constexpr (kIsRecord<T>) {
        CopyRecord(DescribeClass<T>(), &to, &from);
    } else if constexpr (std::is_copy_assignable_v<T>) {
        to = from;
    }
}

template <class T>
void RemapValue(T& value, const ObjectLookup& lookup) {
    if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::target;
        // A null result from lookup leaves the reference as it was, so targets outside the mapped
        // set stay linked. A mapped object that is not a U makes the reference null.
        if (U* target = value.get())
            if (Object* mapped = lookup(dynamic_cast<const Object*>(target)))
                value = dynamic_cast<U*>(mapped);
    } else if constexpr (IsOptional<T>::value) {
        if (value) RemapValue(*value, lookup);
    } else if constexpr (IsOwningPtr<T>::value) {
        using U = typename T::element_type;
        if (!value) return;
        // A polymorphic value is walked through its dynamic type's description, so references
        // declared in derived classes are reached too.
        if constexpr (std::is_polymorphic_v<U> && kIsRecord<U>) {
            if (const TypeInfo* type = DynamicTypeOf(*value); type && type->description())
                RemapRecord(*type->description(), const_cast<void*>(MostDerived(*value)), lookup);
        } else {
            RemapValue(*value, lookup);
        }
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        // Elements of vector<bool> are proxies that cannot bind to auto&, and a bool holds no
        // reference to redirect.
        if constexpr (!std::is_same_v<typename T::value_type, bool>)
            for (auto& element : value) RemapValue(element, lookup);
    } else if constexpr (kIsRecord<T> && !std::is_arithmetic_v<T>) {
        RemapRecord(DescribeClass<T>(), &value, lookup);
    }
}

}  // namespace detail
}  // namespace Engine
