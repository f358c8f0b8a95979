#pragma once
// A grid in one flat row-major array with its size beside it: cell (x, y) at x + y * width. Coordinates are
// not checked against the width, so (width, 0) is cell (0, 1); a flat index outside the array is a caller
// error (stops a debug build, logged and defaulted in a release one).
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Vector2Int.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"

namespace Quorvel::Utils {

template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int width, int height)
        : size{width, height}, array(static_cast<size_t>(std::max(width, 0) * std::max(height, 0)), T{}) {}
    explicit Array2D(Engine::Vector2Int dimensions) : Array2D(dimensions.x, dimensions.y) {}

    Engine::Vector2Int Size() const { return size; }
    int Width() const { return size.x; }
    int Height() const { return size.y; }
    std::vector<T>& Array() { return array; }
    const std::vector<T>& Array() const { return array; }

    T Get(int x, int y) const { return At(GetIndex(x, y)); }
    T Get(Engine::Vector2Int coordinate) const { return Get(coordinate.x, coordinate.y); }
    void Set(int x, int y, T value) { Put(GetIndex(x, y), std::move(value)); }
    void Set(Engine::Vector2Int coordinate, T value) { Set(coordinate.x, coordinate.y, std::move(value)); }
    T operator[](int i) const { return At(i); }

    void CopyTo(Array2D& other) const {
        for (int i = 0; i < std::min(Height(), other.Height()); ++i)
            for (int j = 0; j < std::min(Width(), other.Width()); ++j) other.Set(j, i, Get(j, i));
    }
    Array2D Copy() const {
        Array2D copy(Width(), Height());
        CopyTo(copy);
        return copy;
    }
    // The smallest column and the smallest row holding an element the predicate rejects (not necessarily one
    // cell); (INT_MAX, INT_MAX) when it accepts them all, (0, 0) for an empty grid.
    Engine::Vector2Int Trim(const std::function<bool(const T&)>& predicate) const {
        if (array.empty()) return {0, 0};
        Engine::Vector2Int least{INT_MAX, INT_MAX};
        for (size_t i = 0; i < array.size(); ++i) {
            if (predicate(array[i])) continue;
            least.x = std::min(least.x, static_cast<int>(i) % size.x);
            least.y = std::min(least.y, static_cast<int>(i) / size.x);
        }
        return least;
    }

private:
    int GetIndex(int x, int y) const { return x + y * size.x; }
    bool Valid(int i) const {
        if (i >= 0 && i < static_cast<int>(array.size())) return true;
        ::Quorvel::detail::CallerError("Array2D", "Index " + std::to_string(i) + " is outside the grid");
        return false;
    }
    T At(int i) const { return Valid(i) ? array[static_cast<size_t>(i)] : T{}; }
    void Put(int i, T value) {
        if (Valid(i)) array[static_cast<size_t>(i)] = std::move(value);
    }

    Engine::Vector2Int size{0, 0};
    std::vector<T> array;

    BOOST_DESCRIBE_CLASS(Array2D, (), (), (), (size, array))
};

}  // namespace Quorvel::Utils
