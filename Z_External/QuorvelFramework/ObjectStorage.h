#pragma once
// Named groups read by one flat index. The flat list is built at the first read and kept: groups changed
// afterwards are not seen.
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "Z_External/QuorvelFramework/FrameworkLog.h"

template <class T>
class ObjectStorage {
public:
    struct Container {
        std::string name = "New Group";
        std::vector<T> values;

        BOOST_DESCRIBE_CLASS(Container, (), (name, values), (), ())
    };

    std::vector<Container> containers;

    const T& operator[](int index) {
        if (!values) ComputeArray();
        if (index < 0 || index >= static_cast<int>(values->size())) {
            Quorvel::detail::CallerError("ObjectStorage",
                                         "Index " + std::to_string(index) + " is outside the " +
                                             std::to_string(values->size()) + " stored values");
            static const T none{};
            return none;
        }
        return (*values)[static_cast<size_t>(index)];
    }

private:
    void ComputeArray() {
        values.emplace();
        for (const Container& container : containers)
            values->insert(values->end(), container.values.begin(), container.values.end());
    }

    std::optional<std::vector<T>> values;  // not saved

    BOOST_DESCRIBE_CLASS(ObjectStorage, (), (containers), (), ())
};
