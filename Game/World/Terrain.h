#pragma once
// The terrain kinds of the hex world and their fixed properties.
#include <boost/describe.hpp>

#include "Engine/Math/Color.h"

class Terrain {
public:
    // -1 (Invalid) marks an invalid or empty cell.
    enum class Type : int { Field = 0, Grassland = 1, Mountains = 2, Water = 3, InnerWater = 4 };
    BOOST_DESCRIBE_NESTED_ENUM(Type, Field, Grassland, Mountains, Water, InnerWater)

    static constexpr Type Invalid = static_cast<Type>(-1);
    static constexpr Type Default = Type::Field;

    // Only fields and grassland can be walked on, built on or harvested.
    static bool IsWalkable(Type type) { return type == Type::Field || type == Type::Grassland; }
    static bool IsTransparent(Type type) { return type == Type::Water || type == Type::InnerWater; }
    // The vertex-paint colour the terrain shader blends by: black field, green grassland, red mountains,
    // blue water (also for anything unknown).
    static Engine::Color RetrieveVertexColor(Type type);
};
