/*
 * Keeps a fixed table of layer names and, for each layer, a 32-bit row whose bit b says whether it
 * interacts with layer b. The tables fill themselves on first use: lookups and setters go through
 * EnsureInitialised, and GetMask gets there through NameToLayer. Out-of-range layers are ignored
 * by setters and read as no name, no collision or an empty mask.
 */
#include "Engine/Core/Layers.h"

#include <array>

namespace Engine {
namespace {
std::array<std::string, Layers::kCount> names;
std::array<uint32_t, Layers::kCount> matrix;
bool initialised = false;
void EnsureInitialised() {
    if (initialised) return;
    initialised = true;
    Layers::Reset();
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    EnsureInitialised();
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    EnsureInitialised();
    static const std::string none;
    return layer >= 0 && layer < kCount ? names[layer] : none;
}

void Layers::SetName(int layer, std::string name) {
    EnsureInitialised();
    if (layer >= 0 && layer < kCount) names[layer] = std::move(name);
}

int32_t Layers::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    for (auto n : layerNames)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int32_t>(mask);
}

bool Layers::Collides(int a, int b) {
    EnsureInitialised();
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (matrix[a] >> b) & 1u;
}

// Writes both rows so the matrix stays symmetric and Collides(a, b) equals Collides(b, a).
void Layers::SetCollides(int a, int b, bool collides) {
    EnsureInitialised();
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    if (collides) {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    } else {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    }
}

uint32_t Layers::CollisionMask(int layer) {
    EnsureInitialised();
    return layer >= 0 && layer < kCount ? matrix[layer] : 0u;
}

void Layers::Reset() {
    // Set here too, so names given after a direct Reset are not wiped by a later first use.
    initialised = true;
    for (auto& n : names) n.clear();
    names[0] = "Default";
    matrix.fill(0xFFFFFFFFu);
}

}  // namespace Engine
