#pragma once
// The 32 object layers, their names and which pairs of layers interact.
// Project settings fill the names and the matrix; physics reads the matrix.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class Layers {
public:
    static constexpr int kCount = 32;

    static int NameToLayer(std::string_view name);     // -1 when unknown
    static const std::string& LayerToName(int layer);  // empty when unnamed
    static void SetName(int layer, std::string name);
    // Bit mask of the named layers; unknown names are skipped.
    static int32_t GetMask(std::initializer_list<std::string_view> names);

    static bool Collides(int a, int b);
    static void SetCollides(int a, int b, bool collides);
    static uint32_t CollisionMask(int layer);  // layers that `layer` interacts with

    static void Reset();  // "Default" on 0, every pair colliding
};

struct LayerMask {
    int32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
    static constexpr LayerMask Everything() { return LayerMask(-1); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
};

}  // namespace Engine
