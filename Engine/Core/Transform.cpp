/*
 * Converts positions, rotations and scales between an object's local space and the world, and
 * moves objects about the hierarchy. World values are not cached: the getters climb through
 * parentTransform, and the world setters turn their value into local numbers with the parent's
 * inverse before storing it. Pose changes end in Touch(), which stamps the transform and informs
 * the listener if it is watched. Re-parenting must also keep childList, the scene's roots and the
 * template tracking in step with parentTransform.
 */
#include "Engine/Core/Transform.h"

#include <algorithm>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/detail/LifecycleEvents.h"

namespace Engine {
namespace {
// Gives 0 for a zero scale, so an axis flattened to nothing maps back to 0 instead of infinity or
// NaN.
float SafeInverse(float v) {
    return v == 0.f ? 0.f : 1.f / v;
}
// Dividing (6, 5, 4) by (2, 0, 4) gives (3, 0, 1).
Vector3 DivideScale(const Vector3& v, const Vector3& s) {
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}
}  // namespace

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPos) : localPos;
}

void Transform::SetPosition(const Vector3& value) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(value) : value;
    Touch();
}

Quaternion Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

void Transform::SetRotation(const Quaternion& value) {
    // World rotation is parent * local, so the parent's inverse goes on the left; normalizing
    // keeps rounding errors from building up over repeated sets.
    localRot =
        (parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * value : value).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& r) {
    // Written directly, since the Touch() in SetLocalRotation then covers both changes with one
    // stamp and one report.
    localPos = p;
    SetLocalRotation(r);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) s = Vector3::Scale(s, t->localScl);
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (1, 0, 0), the point
    // (3, 0, 0) becomes (7, 0, 0) in the parent's space.
    Vector3 p = localPos + localRot * Vector3::Scale(point, localScl);
    return parentTransform ? parentTransform->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Undoes the outermost ancestor first, the reverse of TransformPoint, then this transform's
    // own move, rotation and scale.
    Vector3 p = parentTransform ? parentTransform->InverseTransformPoint(point) : point;
    return DivideScale(Quaternion::Inverse(localRot) * (p - localPos), localScl);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    Vector3 v = localRot * Vector3::Scale(vector, localScl);
    return parentTransform ? parentTransform->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    Vector3 v = parentTransform ? parentTransform->InverseTransformVector(vector) : vector;
    return DivideScale(Quaternion::Inverse(localRot) * v, localScl);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 forwardDir = worldPosition - position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation stays as it
    // is.
    if (forwardDir.sqrMagnitude() < 1e-10f) return;
    SetRotation(Quaternion::LookRotation(forwardDir, worldUp));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulers);
    // A turn about the object's own axes multiplies the local rotation on the right; one about
    // world axes multiplies the world rotation on the left.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // A Self translation is turned by the world rotation but not scaled, so its length is in world
    // units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // A cycle would make the walks up parentTransform endless.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Console::LogError(
            "Cannot make '" + gameObject().name() + "' a child of itself or of its own descendant", this);
        return;
    }
    // Read before parentTransform changes, because these are computed through the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    GameObject& go = gameObject();
    if (parentTransform)
        std::erase(parentTransform->childList, this);
    else if (go.owningScene)
        go.owningScene->RemoveRoot(go);
    else
        Lifecycle::TrackTemplate(go, false);

    parentTransform = newParent;
    // Watch() stops climbing at the first watched transform, so a watched child must not sit under
    // an unwatched parent.
    if (isWatched && newParent) newParent->Watch();
    Touch();
    if (newParent) {
        newParent->childList.push_back(this);
        go.SetSceneRecursive(newParent->gameObject().owningScene);
    } else if (go.owningScene) {
        go.owningScene->InsertRoot(go);
    } else {
        Lifecycle::TrackTemplate(go, true);
    }
    if (go.owningScene) detail::LifecycleEvents::Appended(go);

    if (worldPositionStays) {
        // The setters now work through the new parent. A world scale of 6 under a parent scale of
        // 2 becomes a local 3; a zero parent scale gives a local 0.
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        localScl = DivideScale(worldScale, parentScale);
        Touch();
    }
    detail::LifecycleEvents::LivenessChanged(go);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Console::LogError("Transform child out of bounds: " + std::to_string(index), this);
        return nullptr;
    }
    return childList[index];
}

int Transform::GetSiblingIndex() const {
    if (parentTransform) {
        auto& siblings = parentTransform->childList;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    const GameObject& go = gameObject();
    return go.owningScene ? go.owningScene->RootIndex(go) : 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& go = gameObject();
    if (parentTransform) {
        auto& siblings = parentTransform->childList;
        std::erase(siblings, this);
        // The size is taken after the erase, so it counts the other siblings. Any index out of
        // range, such as the -1 from SetAsLastSibling, means the end.
        if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
        siblings.insert(siblings.begin() + index, this);
    } else if (go.owningScene) {
        go.owningScene->RemoveRoot(go);
        go.owningScene->InsertRoot(go, index);
    }
    detail::LifecycleEvents::OrderChanged();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    // Iterates over a copy, because each SetParent call erases the child from childList.
    std::vector<Transform*> children = childList;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    // Each pass takes one name: "a/b" looks for child "a", then "b" below it. The first child of
    // that name is followed without trying its namesakes, and an empty path returns this
    // transform.
    while (!nameOrPath.empty()) {
        auto slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->childList)
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

}  // namespace Engine
