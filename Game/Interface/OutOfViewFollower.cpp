/*
 * Each frame, an arrow projects its target into the rectangle above it, clamps itself inside that
 * rectangle and sets its scale, alpha and pointer angle from where the target fell. The second
 * class builds these arrows once at start, one per marker with a usable prefab, and wires each
 * marker's display and hide requests straight to its arrow. It then only keeps the pairs, for
 * lookup and for removing an arrow with its marker.
 */
#include "Game/Interface/OutOfViewFollower.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransformUtility.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Game/Interface/OutOfViewPanel.h"
#include "Z_External/QuorvelFramework/Math.h"

ENGINE_REGISTER_TYPE(OutOfViewFollower, Engine::Behaviour, "OutOfViewFollower")
ENGINE_REGISTER_TYPE(OutOfViewFollowerTargets, Engine::Behaviour, "OutOfViewFollowerTargets")

using Engine::Vector2;
using Engine::Vector3;

namespace {
// Signed distances from the point to the rectangle's four sides, positive inside; the smallest of them.
float SmallestSideDistance(Vector2 point, const Engine::Rect& rect) {
    // In a rectangle from 0 to 100 by 0 to 50, the point (90, 20) gives 10, from the right side;
    // (110, 20) gives -10, so a negative result means outside.
    return std::min(
        {point.x - rect.xMin(), rect.xMax() - point.x, point.y - rect.yMin(), rect.yMax() - point.y});
}
}  // namespace

void OutOfViewFollower::Start() {
    Initialize();
}

void OutOfViewFollower::Initialize() {
    rectTransform = gameObject().GetComponent<Engine::RectTransform>();
    cam = Engine::Camera::main();
    // The search starts at the parent, so the arrow's own rectangle is not taken for its bounds.
    if (Engine::Transform* parent = transform().parent())
        boundsRectTransform = parent->gameObject().GetComponentInParent<Engine::RectTransform>(true);
    if (!boundsRectTransform)
        Engine::Console::LogError("Can't find mandatory rectTransform in parents", this);
    if (boundsRectTransform)
        canvas = boundsRectTransform->gameObject().GetComponentInParent<Engine::Canvas>(true);
    // Emptied first so that a repeated Initialize does not list an image twice.
    images.clear();
    for (Engine::RawImage* image : gameObject().GetComponentsInChildren<Engine::RawImage>(true))
        images.emplace_back(image);
}

void OutOfViewFollower::Fade(float value) {
    for (const Engine::Ref<Engine::RawImage>& image : images) {
        if (!image) continue;
        Engine::Color color = image->color;
        color.a = value;
        image->color = color;
    }
}

void OutOfViewFollower::LateUpdate() {
    // The player and the canvas are optional: without a player the hero's z counts as 0, and
    // without a canvas the overlay case is used.
    if (!cam || !target || !rectTransform || !boundsRectTransform) return;
    const Vector3 world = target->position() + targetOffset;
    const Vector3 screen = cam->WorldToScreenPoint(world);
    const bool overlay = !canvas || canvas->effectiveRenderMode() == Engine::RenderMode::ScreenSpaceOverlay;
    Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *boundsRectTransform, {screen.x, screen.y}, overlay ? nullptr : cam.get(), local);

    const Engine::Rect bounds = boundsRectTransform->rect();
    // The bounds shrink by half the arrow's size on each side, so an arrow pivoted at its centre
    // stays wholly inside.
    const Vector2 half = rectTransform->rect().size() * 0.5f;
    const Engine::Rect inner = Engine::Rect::MinMaxRect(bounds.xMin() + half.x, bounds.yMin() + half.y,
                                                        bounds.xMax() - half.x, bounds.yMax() - half.y);
    const Vector2 placed = OutOfViewPanel::ClampPositionInRect(local, inner);
    rectTransform->anchoredPosition = placed;

    if (interiorMaxDistanceFromEdge > 0.f) {
        const float edge =
            Engine::Mathf::Clamp(SmallestSideDistance(placed, inner), 0.f, interiorMaxDistanceFromEdge);
        // 1 on the border, falling to 0 at interiorMaxDistanceFromEdge or deeper: with a maximum
        // of 40, a distance of 10 gives 0.75. The test above keeps the divisor from being 0.
        const float v = 1.f - edge / interiorMaxDistanceFromEdge;
        if (scaleDownWhenInBounds) transform().SetLocalScale({v, v, v});
        if (fadeWhenInBounds) Fade(v);
    }

    // Tests the unclamped point, because the clamped one is never outside. Either Fade below
    // overwrites the alpha set by fadeWhenInBounds, which therefore lasts only for a target in
    // bounds with disappearWhenInBounds off.
    if (SmallestSideDistance(local, inner) < 0.f) {
        Vector3 hit = world;
        Quorvel::Math::Geometry::RayPlaneIntersection(
            cam->ScreenPointToRay(OutOfViewPanel::RectTransformToWorld(*rectTransform)), Vector3::up(), world,
            hit);
        // Ground distance between the arrow's point and the target, as a share of
        // detectionFromEdgeRange and capped at 1. It is subtracted from the alpha, so an arrow
        // fades as its target gets further away.
        const float m = detectionFromEdgeRange > 0.f
                            ? Engine::Mathf::Min(1.f, Vector2::Distance({hit.x, hit.z}, {world.x, world.z}) /
                                                          detectionFromEdgeRange)
                            : 1.f;
        const float heroZ = player ? player->position().z : 0.f;
        // Runs from 1 at zNarrowStart ahead of the hero to 0 at zNarrowEnd. With 5 and 10, a hit
        // 7.5 ahead gives 0.5; if the target lies 3 from the hit and the range is 10, the alpha is
        // 0.5 - 0.3 = 0.2.
        const float t = Engine::Mathf::InverseLerp(heroZ + zNarrowEnd, heroZ + zNarrowStart, hit.z);
        Fade(t - m);
    } else if (disappearWhenInBounds) {
        Fade(0.f);
    }

    if (pointer) {
        // Zero while the target is inside, as the clamp then moved nothing; the pointer falls back
        // to angle 0.
        const Vector2 direction = local - placed;
        const Vector3 own = transform().eulerAngles();
        const float angle =
            direction == Vector2::zero() ? 0.f : Vector2::SignedAngle(Vector2::up(), direction);
        pointer->transform().SetEulerAngles({own.x, own.y, angle});
    }
}

// Targets.

OutOfViewFollowerTargets::OovType OutOfViewFollowerTargets::TypeOf(const OutOfViewObject& marker) {
    return marker.FollowerType() == OutOfViewObject::Type::Tutorial ? OovType::Tutorial : OovType::Danger;
}

void OutOfViewFollowerTargets::Start() {
    for (OutOfViewObject* marker : Engine::FindObjectsOfType<OutOfViewObject>())
        outOfViewObjects.emplace_back(marker);
    // The hero must be known before the arrows are made, as each one is handed the same reference.
    if (PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>()) player = &hero->transform();
    InstantiatesFollowers();
}

void OutOfViewFollowerTargets::InstantiatesFollowers() {
    if (!player) {
        Engine::Console::LogError("No player found in scene", this);
        return;
    }
    for (const Engine::Ref<OutOfViewObject>& marker : outOfViewObjects) {
        if (!marker) continue;
        const OutOfViewFollower* prefab = TypeOf(*marker) == OovType::Tutorial
                                              ? prefabOutOfViewFollowerTutorial.get()
                                              : prefabOutOfViewFollowerDanger.get();
        if (!prefab) continue;
        Engine::Transform* parent =
            outOfViewFollowerBounds ? &outOfViewFollowerBounds->transform() : &transform();
        OutOfViewFollower& arrow = Engine::Instantiate(*prefab, parent);
        arrow.target = &marker->transform();
        arrow.SetTargetOffset(marker->TargetOffset());
        arrow.player = player;
        outOfViewFollowers.emplace_back(marker, &arrow);
        // The requests go directly to the arrow, so showing and hiding need no lookup here.
        marker->OnRequestDisplay.Add(&arrow, &OutOfViewFollower::Display);
        marker->OnRequestHide.Add(&arrow, &OutOfViewFollower::Hide);
    }
}

OutOfViewFollower* OutOfViewFollowerTargets::FollowerOf(const OutOfViewObject& marker) const {
    for (const auto& [followed, arrow] : outOfViewFollowers)
        if (followed.get() == &marker) return arrow.get();
    return nullptr;
}

void OutOfViewFollowerTargets::OnTargetDestroyed(OutOfViewObject& marker) {
    const auto found = std::find_if(outOfViewFollowers.begin(), outOfViewFollowers.end(),
                                    [&marker](const auto& entry) { return entry.first.get() == &marker; });
    if (found == outOfViewFollowers.end()) {
        Engine::Console::LogError("Trying to remove a non referenced out of view follower", this);
        return;
    }
    // The arrow is destroyed before the entry is erased, since erasing invalidates the iterator.
    if (found->second) Engine::Destroy(found->second->gameObject());
    outOfViewFollowers.erase(found);
}
