#pragma once
// Named values looked up by string view, for material and global shader properties.
#include <map>
#include <string>
#include <string_view>

namespace Engine {

template <class V>
class PropertyTable {
public:
    void Set(std::string_view key, V value) {
        auto it = values.find(key);
        if (it == values.end())
            values.emplace(std::string(key), std::move(value));
        else
            it->second = std::move(value);
    }
    V Get(std::string_view key, V fallback) const {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    bool Contains(std::string_view key) const { return values.find(key) != values.end(); }
    void Clear() { values.clear(); }

private:
    std::map<std::string, V, std::less<>> values;
};

}  // namespace Engine
