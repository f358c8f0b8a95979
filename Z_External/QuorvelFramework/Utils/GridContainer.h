#pragma once
// A spatial hash on the ground plane: items sit in square nodes by their world x and z, and a rectangle
// query returns the nodes under it. The container owns its nodes and only refers to its items; a node,
// once created, stays.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Z_External/QuorvelFramework/Debug/SceneDebug.h"
#include "Z_External/QuorvelFramework/FrameworkLog.h"
#include "Z_External/QuorvelFramework/Utils/ItemText.h"

namespace Quorvel::Utils {

template <class T, class Hash = std::hash<T>>
class GridContainer {
public:
    class GridNode {
    public:
        std::vector<T> items;  // in arrival order
        // On the ground: x is world x and y is world z; the origin is not added.
        Engine::Rect bounds;
    };
    using PositionRetrieve = std::function<Engine::Vector3(const T&)>;
    using ColorSelect = std::function<Engine::Color(const GridNode&)>;

    GridContainer(float size, PositionRetrieve retrieveFunction, Engine::Vector3 origin)
        : originPoint{origin.x, 0.f, origin.z}, nodeSize(size), getPosition(std::move(retrieveFunction)) {}
    GridContainer(float size, PositionRetrieve retrieveFunction)
        : GridContainer(size, std::move(retrieveFunction), Engine::Vector3::zero()) {}

    Engine::Vector3 Origin() const { return originPoint; }
    float Size() const { return nodeSize; }

    // An item already in the container is refused, so it is never listed twice.
    void AddObject(const T& item) {
        if (itemNodeMap.contains(item)) {
            Quorvel::detail::LogError(
                "GridContainer", "Item " + detail::ItemText(item) + " is already added to the itemNodeMap");
            return;
        }
        GridNode& node = GetOrCreate(GetNodeCoordinate(getPosition(item)));
        itemNodeMap.emplace(item, &node);
        node.items.push_back(item);
    }

    // Moves the item to the node of its current position; null when it was never added.
    GridNode* RefreshObject(const T& item) {
        auto found = itemNodeMap.find(item);
        if (found == itemNodeMap.end()) {
            LogNotAdded(item);
            return nullptr;
        }
        GridNode& current = GetOrCreate(GetNodeCoordinate(getPosition(item)));
        if (&current != found->second) {
            EraseFrom(*found->second, item);
            current.items.push_back(item);
            found->second = &current;
        }
        return &current;
    }

    void RemoveObject(const T& item) {
        auto found = itemNodeMap.find(item);
        if (found == itemNodeMap.end()) {
            LogNotAdded(item);
            return;
        }
        EraseFrom(*found->second, item);
        itemNodeMap.erase(found);
    }

    // The recorded node; the position is not read again.
    GridNode* RetrieveNode(const T& item) const {
        auto found = itemNodeMap.find(item);
        return found == itemNodeMap.end() ? nullptr : found->second;
    }

    // The existing nodes between the coordinates of the rectangle's corners, x outer and z inner.
    // The rectangle's y is world z. Fills `out` (cleared first) so a per-frame caller can reuse it.
    void RetrieveNodes(const Engine::Rect& rect, std::vector<GridNode*>& out) const {
        out.clear();
        const Engine::Vector2Int cMin = GetNodeCoordinate({rect.xMin(), 0.f, rect.yMin()});
        const Engine::Vector2Int cMax = GetNodeCoordinate({rect.xMax(), 0.f, rect.yMax()});
        for (int64_t i = cMin.x; i <= cMax.x; ++i)
            for (int64_t j = cMin.y; j <= cMax.y; ++j)
                if (GridNode* node = GetNode(Engine::Vector2Int{static_cast<int>(i), static_cast<int>(j)}))
                    out.push_back(node);
    }
    std::vector<GridNode*> RetrieveNodes(const Engine::Rect& rect) const {
        std::vector<GridNode*> out;
        RetrieveNodes(rect, out);
        return out;
    }

    void DebugDraw(const ColorSelect& selectColor, float height, float duration, bool depthTest) const {
        for (const GridNode* node : creationOrder)
            DrawNode(*node, selectColor(*node), height, duration, depthTest);
    }
    void DebugDraw(Engine::Color color, float height, float duration, bool depthTest) const {
        for (const GridNode* node : creationOrder) DrawNode(*node, color, height, duration, depthTest);
    }
    void DrawNode(const GridNode& node, Engine::Color color, float height, float duration,
                  bool depthTest) const {
        Debug::SceneDebug::DrawRectXZ(node.bounds, height * 0.5f, height, color, duration, depthTest);
        const Engine::Vector2 centre = node.bounds.center();
        for (const T& item : node.items) {
            const Engine::Vector3 line[2] = {getPosition(item), {centre.x, height, centre.y}};
            Debug::SceneDebug::DrawPath(line, color, duration, depthTest);
        }
    }

    // Truncation towards zero, not flooring: node 0 spans (-size, size) on each axis.
    Engine::Vector2Int GetNodeCoordinate(Engine::Vector3 position) const {
        return {Truncate((position.x - originPoint.x) / nodeSize),
                Truncate((position.z - originPoint.z) / nodeSize)};
    }
    GridNode* GetNode(Engine::Vector2Int coord) const {
        auto found = nodes.find(coord);
        return found == nodes.end() ? nullptr : found->second.get();
    }
    GridNode* GetNode(Engine::Vector3 position) const { return GetNode(GetNodeCoordinate(position)); }

private:
    static int Truncate(float value) {
        // Far-off or broken positions land in the outermost node rather than overflowing.
        constexpr float kLimit = 2147483520.f;  // the largest float below 2^31
        if (!(value == value)) return 0;
        if (value >= kLimit) return std::numeric_limits<int>::max();
        if (value <= -kLimit) return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }

    GridNode& CreateNode(Engine::Vector2Int coord) {
        auto [slot, added] = nodes.try_emplace(coord);
        if (added) {
            slot->second = std::make_unique<GridNode>();
            slot->second->bounds = {nodeSize * coord.x, nodeSize * coord.y, nodeSize, nodeSize};
            creationOrder.push_back(slot->second.get());
        }
        return *slot->second;
    }
    GridNode& GetOrCreate(Engine::Vector2Int coord) {
        if (GridNode* node = GetNode(coord)) return *node;
        return CreateNode(coord);
    }

    static void EraseFrom(GridNode& node, const T& item) {
        for (auto it = node.items.begin(); it != node.items.end(); ++it)
            if (*it == item) {
                node.items.erase(it);
                return;
            }
    }
    static void LogNotAdded(const T& item) {
        Quorvel::detail::LogError("GridContainer",
                                  "Item " + detail::ItemText(item) + " is not added to the itemNodeMap");
    }

    Engine::Vector3 originPoint;
    float nodeSize;
    std::unordered_map<Engine::Vector2Int, std::unique_ptr<GridNode>> nodes;
    std::vector<GridNode*> creationOrder;  // the drawing order
    std::unordered_map<T, GridNode*, Hash> itemNodeMap;
    PositionRetrieve getPosition;
};

}  // namespace Quorvel::Utils
