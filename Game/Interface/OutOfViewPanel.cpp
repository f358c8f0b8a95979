/*
 * Runs the arrows of all registered markers from one panel. Registering a marker creates a
 * follower with its own arrow; display and hide requests move that follower in and out of the
 * active list, and only active followers are updated. Each LateUpdate projects the panel's corners
 * onto the ground once, then places, turns and fades every active arrow. The followers list owns
 * the entries while the active list holds raw pointers into it, so an entry must leave the active
 * list before it is freed.
 */
#include "Game/Interface/OutOfViewPanel.h"

#include <algorithm>

#include <boost/describe/enum_to_string.hpp>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Instantiate.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/RectTransformUtility.h"
#include "Game/Characters/PlayerCharacter.h"
#include "Z_External/QuorvelFramework/Helper/GameObjectHelper.h"
#include "Z_External/QuorvelFramework/Math.h"

ENGINE_REGISTER_TYPE(OutOfViewPanel, Engine::Behaviour, "OutOfViewPanel")

using Engine::Vector2;
using Engine::Vector3;

namespace {
constexpr size_t kExpectedMarkers = 128;

// Height is ignored: only x and z count.
float GroundDistance(const Vector3& a, const Vector3& b) {
    return Vector2::Distance({a.x, a.z}, {b.x, b.z});
}
}  // namespace

// Follower.

bool OutOfViewPanel::Follower::IsEnable() const {
    return display && display->gameObject().activeSelf();
}

void OutOfViewPanel::Follower::SetEnabled(bool enabled) {
    if (display) display->gameObject().SetActive(enabled);
}

void OutOfViewPanel::Follower::SetAlpha(float alpha) {
    // The clamped value is kept apart from the graphics, so blending goes on from it whatever the
    // images hold.
    currentAlpha = Engine::Mathf::Clamp01(alpha);
    for (const Engine::Ref<Engine::Graphic>& graphic : graphics) {
        if (!graphic) continue;
        Engine::Color color = graphic->color;
        color.a = currentAlpha;
        graphic->color = color;
    }
}

void OutOfViewPanel::Follower::BlendAlphaTo(float target, float deltaTime, float speed) {
    // Moves by at most speed times deltaTime and does not overshoot: from 0.5 towards 1 at speed 2
    // over 0.1 seconds gives 0.7.
    SetAlpha(Engine::Mathf::MoveTowards(currentAlpha, target, speed * deltaTime));
}

void OutOfViewPanel::Follower::SetPivotAngle(float angle) {
    if (!pivot) return;
    Vector3 angles = pivot->transform().localEulerAngles();
    angles.z = angle;
    pivot->transform().SetLocalEulerAngles(angles);
}

// Registration.

void OutOfViewPanel::RegisterObject(OutOfViewObject& viewObject) {
    // A marker that starts while no panel is valid is not queued for later.
    if (IsValid()) Instance()->AddObject(viewObject);
}

void OutOfViewPanel::UnregisterObject(OutOfViewObject& viewObject) {
    if (IsValid()) Instance()->RemoveObject(viewObject);
}

void OutOfViewPanel::SingletonAwake() {
    followers.reserve(kExpectedMarkers);
    activeFollowers.reserve(kExpectedMarkers);
    // Authored bounds and player take precedence; the lookups only fill in what was left empty.
    // Without bounds, LateUpdate does nothing.
    if (!panelBounds) panelBounds = gameObject().GetComponent<Engine::RectTransform>();
    if (!panelBounds)
        Engine::Console::LogError("Unable to initialize OutOfViewPanel correctly (Missing panelBounds)",
                                  this);
    if (!player) {
        if (PlayerCharacter* hero = Engine::FindObjectOfType<PlayerCharacter>()) player = &hero->transform();
    }
    parentCanvas = gameObject().GetComponentInParent<Engine::Canvas>(true);
}

void OutOfViewPanel::SingletonDestroy() {
    if (!WasRegistered()) return;
    for (const std::unique_ptr<Follower>& follower : followers) {
        if (!follower->followed) continue;
        follower->followed->OnRequestDisplay.Remove(this, &OutOfViewPanel::Event_OnRequestDisplay);
        follower->followed->OnRequestHide.Remove(this, &OutOfViewPanel::Event_OnRequestHide);
    }
}

OutOfViewPanel::Follower* OutOfViewPanel::FindFollower(const OutOfViewObject& viewObject) const {
    for (const std::unique_ptr<Follower>& follower : followers)
        if (follower->followed.get() == &viewObject) return follower.get();
    return nullptr;
}

Engine::RectTransform* OutOfViewPanel::InstantiateArrow(const OutOfViewObject& viewObject) {
    const OutOfViewObject::Type type = viewObject.FollowerType();
    const Engine::RectTransform* prefab = nullptr;
    if (type != OutOfViewObject::Type::Default) {
        // The loop runs to the end, so the last entry of a type wins. A typed marker without a
        // prefab logs an error and takes the default arrow; a Default marker goes there directly,
        // without an error. Null is returned only when the default is missing too.
        for (const Arrow& arrow : prefabTypedArrows)
            if (arrow.type == type) prefab = arrow.prefabArrow.get();
        if (!prefab)
            Engine::Console::LogError(
                std::string("There is no prefab for the type ") + boost::describe::enum_to_string(type, "?"),
                this);
    }
    if (!prefab) prefab = prefabDefaultArrow.get();
    if (!prefab) return nullptr;
    return &Engine::Instantiate(*prefab, &transform());
}

void OutOfViewPanel::AddObject(OutOfViewObject& viewObject) {
    if (FindFollower(viewObject)) {
        Engine::Console::LogError(
            "Object : " + viewObject.gameObject().name() + " is already registered to the panel", this);
        return;
    }
    Engine::RectTransform* arrow = InstantiateArrow(viewObject);
    // No follower is kept in this case, so later requests and the removal find nothing and return.
    if (!arrow) return;
    auto follower = std::make_unique<Follower>();
    follower->followed = viewObject;
    follower->display = arrow;
    Engine::GameObject& arrowObject = arrow->gameObject();
    if (Engine::GameObject* pivot =
            Quorvel::Helper::GameObjectHelper::GetChildWithName(arrowObject, "Pivot", true))
        follower->pivot = pivot->GetComponent<Engine::RectTransform>();
    // If this finds nothing either, the arrow still moves and fades but SetPivotAngle does
    // nothing.
    if (!follower->pivot)
        follower->pivot =
            Quorvel::Helper::GameObjectHelper::GetComponentInChildrenExclusive<Engine::RectTransform>(
                arrowObject);
    for (Engine::Graphic* graphic : arrowObject.GetComponentsInChildren<Engine::Graphic>(true))
        follower->graphics.emplace_back(graphic);
    arrowObject.SetName("[Generated]Follow_" + viewObject.gameObject().name());
    // Each follower is a separate heap object, so this pointer stays valid when the vector grows.
    Follower* added = followers.emplace_back(std::move(follower)).get();
    // Starting at 0 makes a new arrow blend in. It also keeps an arrow with ShowOnStart off
    // transparent until a display request makes it active.
    added->SetAlpha(0.f);
    viewObject.OnRequestDisplay.Add(this, &OutOfViewPanel::Event_OnRequestDisplay);
    viewObject.OnRequestHide.Add(this, &OutOfViewPanel::Event_OnRequestHide);
    if (viewObject.ShowOnStart()) activeFollowers.push_back(added);
}

void OutOfViewPanel::RemoveObject(OutOfViewObject& viewObject) {
    Follower* follower = FindFollower(viewObject);
    if (!follower) return;
    // Removes all of the follower's entries, as repeated display requests can list it more than
    // once. This has to precede the erase from followers at the end, which frees the object and
    // would leave dangling pointers here.
    std::erase(activeFollowers, follower);
    if (follower->display) Engine::Destroy(follower->display->gameObject());
    viewObject.OnRequestDisplay.Remove(this, &OutOfViewPanel::Event_OnRequestDisplay);
    viewObject.OnRequestHide.Remove(this, &OutOfViewPanel::Event_OnRequestHide);
    std::erase_if(followers, [follower](const std::unique_ptr<Follower>& f) { return f.get() == follower; });
}

void OutOfViewPanel::Event_OnRequestDisplay(OutOfViewObject& viewObject) {
    Follower* follower = FindFollower(viewObject);
    if (!follower) return;
    follower->SetEnabled(true);
    activeFollowers.push_back(follower);
}

void OutOfViewPanel::Event_OnRequestHide(OutOfViewObject& viewObject) {
    Follower* follower = FindFollower(viewObject);
    if (!follower) return;
    // The alpha is left as it is, so an arrow shown again blends on from its last value.
    follower->SetEnabled(false);
    const auto found = std::find(activeFollowers.begin(), activeFollowers.end(), follower);
    if (found != activeFollowers.end()) activeFollowers.erase(found);
}

// Geometry.

Engine::Camera* OutOfViewPanel::MainCamera() {
    // The camera is cached and looked up again only once the reference is empty.
    if (!camera) camera = Engine::Camera::main();
    return camera.get();
}

Vector3 OutOfViewPanel::GetSphereCenter() const {
    if (!player) return {offset.x, 0.f, offset.y};
    const Vector3 hero = player->position();
    // The offset lies in the ground plane, so its y is added to the world z.
    return {hero.x + offset.x, hero.y, hero.z + offset.y};
}

Vector3 OutOfViewPanel::RectTransformToWorld(const Engine::RectTransform& rectangle) {
    std::array<Vector3, 4> corners;
    rectangle.GetWorldCorners(corners);
    // Averaging the corners gives the centre wherever the rectangle's pivot lies.
    const Vector3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    return {centre.x, centre.y, 0.f};
}

Vector2 OutOfViewPanel::ConvertPixelToRect(const Engine::RectTransform& rectangle,
                                           const Engine::Canvas* canvas, Vector2 screenPoint) {
    const Engine::Camera* through = nullptr;
    // In any other mode, or without a canvas, the conversion gets a null camera.
    if (canvas && canvas->effectiveRenderMode() == Engine::RenderMode::ScreenSpaceCamera)
        through = canvas->worldCamera.get();
    Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rectangle, screenPoint, through, local);
    return local;
}

Vector2 OutOfViewPanel::ClampPositionInRect(Vector2 point, const Engine::Rect& rect) {
    return {Engine::Mathf::Clamp(point.x, rect.xMin(), rect.xMax()),
            Engine::Mathf::Clamp(point.y, rect.yMin(), rect.yMax())};
}

void OutOfViewPanel::GetPanelProjectedWorldPosition(const Vector3& planeTarget, std::array<Vector3, 4>& out) {
    Engine::Camera* view = MainCamera();
    if (!view || !panelBounds) return;
    std::array<Vector3, 4> corners;
    panelBounds->GetWorldCorners(corners);
    for (size_t i = 0; i < corners.size(); ++i) {
        // The corners' x and y are used as pixels. Each ray is cut with the horizontal plane
        // through planeTarget, and the results keep the corner order that the border search relies
        // on.
        const Engine::Ray ray = view->ScreenPointToRay({corners[i].x, corners[i].y, 0.f});
        Quorvel::Math::Geometry::RayPlaneIntersection(ray, Vector3::up(), planeTarget, out[i]);
    }
}

Vector3 OutOfViewPanel::GetWorldNearestScreenBorder(std::span<const Vector3> points,
                                                    const Vector3& position) {
    Vector3 nearest = Vector3::zero();
    float best = Engine::Mathf::Infinity;
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last point to the first, closing the outline: with four points,
        // index 3 pairs with 0. The points must therefore run around the shape in order. An empty
        // span returns zero.
        const Vector3 onEdge = Quorvel::Math::Geometry::ClosestPointOnSegment(
            position, points[i], points[(i + 1) % points.size()]);
        const float distance = Vector3::Distance(onEdge, position);
        if (distance <= best) {
            best = distance;
            nearest = onEdge;
        }
    }
    return nearest;
}

// Per frame.

void OutOfViewPanel::LateUpdate() {
    if (!panelBounds || !MainCamera()) return;
    // Done once before the loop because all arrows share the result in this frame.
    GetPanelProjectedWorldPosition(Vector3::zero(), projectedPanelRect);
    const float dt = Engine::Time::deltaTime();
    // By index: a follower shown twice is updated twice, and nothing here changes the list.
    for (size_t i = 0; i < activeFollowers.size(); ++i) UpdateArrow(*activeFollowers[i], dt);
}

void OutOfViewPanel::UpdateArrow(Follower& follower, float deltaTime) {
    Engine::Camera* view = MainCamera();
    if (!view || !panelBounds || !follower.display) return;
    const Vector3 world = follower.WorldPosition();
    const Vector3 screen = view->WorldToScreenPoint(world);
    Vector2 local = ConvertPixelToRect(*panelBounds, parentCanvas.get(), {screen.x, screen.y});
    const Engine::Rect bounds = panelBounds->rect();
    // A target in view only fades its arrow out; the arrow keeps its last place and angle.
    if (bounds.Contains(local)) {
        follower.BlendAlphaTo(0.f, deltaTime, fadeInViewSpeed);
        return;
    }
    const Engine::Resolution resolution = Engine::Screen::currentResolution();
    // Far off screen the pixel coordinates grow too large to convert precisely, so the nearest
    // point on the panel's ground outline stands in for the target.
    if (preventFloatOverflow && (Engine::Mathf::Abs(screen.x) > kOverflowFactor * resolution.width ||
                                 Engine::Mathf::Abs(screen.y) > kOverflowFactor * resolution.height)) {
        const Vector3 border =
            view->WorldToScreenPoint(GetWorldNearestScreenBorder(projectedPanelRect, world));
        local = ConvertPixelToRect(*panelBounds, parentCanvas.get(), {border.x, border.y});
    }
    const Vector2 half = follower.display->rect().size() * 0.5f;
    const Engine::Rect inner = Engine::Rect::MinMaxRect(bounds.xMin() + half.x, bounds.yMin() + half.y,
                                                        bounds.xMax() - half.x, bounds.yMax() - half.y);
    // With a panel from -960 to 960 and an arrow 100 wide, inner ends at 910: a target at x 1500
    // puts the arrow at 910, and the remaining 590 gives the direction to point in.
    const Vector2 placed = ClampPositionInRect(local, inner);
    follower.display->anchoredPosition = placed;
    const Vector2 direction = local - placed;
    follower.SetPivotAngle(direction == Vector2::zero() ? 0.f
                                                        : Vector2::SignedAngle(Vector2::up(), direction));
    const float target =
        follower.followed && follower.followed->IgnoreDistance() ? 1.f : DistanceAlpha(follower);
    follower.BlendAlphaTo(target, deltaTime, kAlphaBlendSpeed);
}

float OutOfViewPanel::DistanceAlpha(const Follower& follower) {
    Engine::Camera* view = MainCamera();
    if (!view || !follower.display) return 0.f;
    const Vector3 target = follower.WorldPosition();
    const Vector3 arrowScreen = RectTransformToWorld(*follower.display);
    Vector3 hit = target;
    Quorvel::Math::Geometry::RayPlaneIntersection(view->ScreenPointToRay(arrowScreen), Vector3::up(), target,
                                                  hit);
    const Vector3 centre = GetSphereCenter();
    const float radius = distanceToPlayer;
    Vector3 onCircle = hit;
    // The target's depth from the centre as a share of the radius. The value 2 for a zero radius
    // fails the next test, as does a target whose row misses the circle; onCircle then equals hit
    // and the alpha is 0.
    const float q = radius != 0.f ? (target.z - centre.z) / radius : 2.f;
    if (Engine::Mathf::Abs(q) <= 1.f) {
        // Half the circle's width at the target's depth, by Pythagoras: radius 10 and depth 6 give
        // q 0.6 and o 8. The side facing the target is used, unless the hit already lies further
        // out.
        const float o = radius * Engine::Mathf::Sqrt(1.f - q * q);
        const float x = target.x - centre.x >= 0.f ? Engine::Mathf::Max(hit.x, centre.x + o)
                                                   : Engine::Mathf::Min(hit.x, centre.x - o);
        onCircle = {x, hit.y, target.z};
    }
    if (distanceDetection <= 0.f) return 0.f;
    // Grows with the gap between the arrow's ground point and the circle; 3 units with a
    // distanceDetection of 10 give 0.3.
    const float a = Engine::Mathf::Clamp01(GroundDistance(onCircle, hit) / distanceDetection);
    // Grows once the target is more than nearDetectionDistance from the arrow's ground point. At 7
    // units, with 5 as the near distance and 10 as the range, b is 0.2, so an a of 0.3 yields 0.3
    // * 0.8 = 0.24. At 15 units the arrow is fully faded.
    const float b =
        Engine::Mathf::Clamp01((GroundDistance(target, hit) - nearDetectionDistance) / distanceDetection);
    return a * (1.f - b);
}
