#pragma once
// A quad tree that holds only its depth limit and its node type so far: nothing subdivides yet.
#include <vector>

namespace Quorvel::Utils {

template <class T>
class QuadTree {
public:
    class Node {
    public:
        std::vector<T> objects;
    };

    int MaxDepth() const { return maxDepth; }

private:
    int maxDepth = 5;
};

}  // namespace Quorvel::Utils
