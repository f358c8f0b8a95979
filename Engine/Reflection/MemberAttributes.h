#pragma once
// Inspector metadata on described members. A described class lists its annotations in a static
// `DescribeAttributes()` returning `std::vector<Engine::MemberAttributes>`; the reflection layer checks every
// named member against the class's description and keeps the annotations beside it, so tools read them back
// by member name. A class without its own list sees the list of the nearest base that has one.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Reflection/ClassDescription.h"

namespace Engine {

// Base of every annotation: it holds only what its constructor was given.
class PropertyAttribute {
public:
    virtual ~PropertyAttribute() = default;
};

using AttributePtr = std::shared_ptr<const PropertyAttribute>;

struct MemberAttributes {
    std::string member;  // a described field or method
    std::vector<AttributePtr> attributes;
};

template <class A, class... Args>
AttributePtr MakeAttribute(Args&&... args) {
    return std::make_shared<const A>(std::forward<Args>(args)...);
}

class AttributeTable {
public:
    // Every annotation of `member`, in the order listed; empty for an unannotated or unknown member.
    const std::vector<AttributePtr>& Of(std::string_view member) const {
        static const std::vector<AttributePtr> none;
        auto it = byMember.find(std::string(member));
        return it == byMember.end() ? none : it->second;
    }

    // The first annotation of type A on `member`, null when it has none.
    template <class A>
    const A* Find(std::string_view member) const {
        for (const AttributePtr& a : Of(member))
            if (auto typed = dynamic_cast<const A*>(a.get())) return typed;
        return nullptr;
    }

    bool empty() const { return byMember.empty(); }

    void Add(const ClassDescription& description, MemberAttributes entry) {
        // An annotation names a member the class describes; a typo is a programming fault.
        assert((description.FindField(entry.member) || description.FindMethod(entry.member)) &&
               "annotated member is not described");
        (void)description;
        auto& list = byMember[entry.member];
        for (AttributePtr& a : entry.attributes) list.push_back(std::move(a));
    }

private:
    std::unordered_map<std::string, std::vector<AttributePtr>> byMember;
};

template <class T>
const AttributeTable& AttributesOf() {
    static const AttributeTable table = [] {
        AttributeTable t;
        if constexpr (requires { T::DescribeAttributes(); }) {
            const ClassDescription& description = DescribeClass<T>();
            for (MemberAttributes& entry : T::DescribeAttributes()) t.Add(description, std::move(entry));
        }
        return t;
    }();
    return table;
}

}  // namespace Engine
