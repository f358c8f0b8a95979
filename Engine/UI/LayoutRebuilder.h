#pragma once
// The layout pass over a branch of the interface: group sizes bottom-up, then fitters and placements
// top-down.
namespace Engine {

class Transform;

class LayoutRebuilder {
public:
    static void Rebuild(Transform& root);
    static void ForceRebuildLayoutImmediate(Transform& root) { Rebuild(root); }

private:
    static void CalculateSizes(Transform& node);
    static void Place(Transform& node);
};

}  // namespace Engine
