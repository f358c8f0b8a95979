/*
 * Lays out an active branch in two recursive walks, since a group's totals depend on its
 * children's while a child's final rectangle depends on its parent's.
 */
#include "Engine/UI/LayoutRebuilder.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/ContentSizeFitter.h"
#include "Engine/UI/LayoutGroup.h"

namespace Engine {

void LayoutRebuilder::Rebuild(Transform& root) {
    CalculateSizes(root);
    Place(root);
}

void LayoutRebuilder::CalculateSizes(Transform& node) {
    if (!node.gameObject().activeInHierarchy()) return;
    for (Transform* child : node.children()) CalculateSizes(*child);
    if (auto* group = node.GetComponent<LayoutGroup>(); group && group->enabled()) group->CalculateLayout();
}

void LayoutRebuilder::Place(Transform& node) {
    if (!node.gameObject().activeInHierarchy()) return;
    // The fitter runs before the group so that SetLayout divides the fitted rectangle, and
    // children follow once their own rectangles are set.
    if (auto* fitter = node.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
    if (auto* group = node.GetComponent<LayoutGroup>(); group && group->enabled()) group->SetLayout();
    for (Transform* child : node.children()) Place(*child);
}

}  // namespace Engine
