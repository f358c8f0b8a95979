#pragma once
// A grid stored one named line per row, so that an inspector can show it row by row. Reads outside the
// grid give the empty value and writes outside it are ignored.
#include <algorithm>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Math/Vector2Int.h"

template <class T>
class Array2D {
public:
    struct Line {
        std::string name;
        std::vector<T> data;
        BOOST_DESCRIBE_CLASS(Line, (), (name, data), (), ())
    };

    std::vector<Line> lines;  // row y at index y

    Array2D() = default;
    Array2D(int sizeX, int sizeY) {
        lines.resize(static_cast<size_t>(std::max(sizeY, 0)));
        for (size_t y = 0; y < lines.size(); ++y) {
            lines[y].name = "Line" + std::to_string(y);
            lines[y].data.assign(static_cast<size_t>(std::max(sizeX, 0)), T{});
        }
    }

    // The width is row 0's.
    Engine::Vector2Int Size() const {
        return {lines.empty() ? 0 : static_cast<int>(lines[0].data.size()), static_cast<int>(lines.size())};
    }
    T Get(int x, int y) const { return Holds(x, y) ? lines[y].data[x] : T{}; }
    T Get(Engine::Vector2Int coord) const { return Get(coord.x, coord.y); }
    void Set(T value, int x, int y) {
        if (Holds(x, y)) lines[y].data[x] = std::move(value);
    }
    void Set(T value, Engine::Vector2Int coord) { Set(std::move(value), coord.x, coord.y); }
    bool IsInside(int x, int y) const {
        const Engine::Vector2Int size = Size();
        return x >= 0 && x < size.x && y >= 0 && y < size.y;
    }
    // The common area only; the rest of `other` keeps its values.
    void CopyTo(Array2D& other) const {
        const Engine::Vector2Int mine = Size(), theirs = other.Size();
        for (int y = 0; y < std::min(mine.y, theirs.y); ++y)
            for (int x = 0; x < std::min(mine.x, theirs.x); ++x) other.Set(Get(x, y), x, y);
    }

private:
    // Rows may differ in length when authored so: each cell is checked against its own row.
    bool Holds(int x, int y) const {
        return x >= 0 && y >= 0 && y < static_cast<int>(lines.size()) &&
               x < static_cast<int>(lines[static_cast<size_t>(y)].data.size());
    }

    BOOST_DESCRIBE_CLASS(Array2D, (), (lines), (), ())
};
