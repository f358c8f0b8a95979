#pragma once
// Values kept in named groups for authoring, read back as one flat list in group order.
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

namespace Quorvel::Editor::Utils {

template <class T>
class GroupStorage {
public:
    struct Group {
        std::string groupName = "New Group";
        std::vector<T> values;

        BOOST_DESCRIBE_CLASS(Group, (), (groupName, values), (), ())
    };

    std::vector<Group> containers;  // authored order

    int Length() const {
        size_t total = 0;
        for (const Group& group : containers) total += group.values.size();
        return static_cast<int>(total);
    }
    std::vector<T> Objects() const { return ToArray(); }
    std::vector<T> ToArray() const {
        std::vector<T> flat;
        flat.reserve(static_cast<size_t>(Length()));
        for (const Group& group : containers)
            flat.insert(flat.end(), group.values.begin(), group.values.end());
        return flat;
    }
    // The first group of that name (case-sensitive); an empty list when there is none.
    const std::vector<T>& GetGroup(std::string_view groupName) const {
        for (const Group& group : containers)
            if (group.groupName == groupName) return group.values;
        static const std::vector<T> none;
        return none;
    }

    BOOST_DESCRIBE_CLASS(GroupStorage, (), (containers), (), ())
};

}  // namespace Quorvel::Editor::Utils
