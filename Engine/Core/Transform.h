#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// World values are derived from the parent chain on demand.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() { transformKind = true; }

    const Vector3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vector3& value) {
        localPos = value;
        Touch();
    }
    const Quaternion& localRotation() const { return localRot; }
    void SetLocalRotation(const Quaternion& value) {
        localRot = value.normalized();
        Touch();
    }
    const Vector3& localScale() const { return localScl; }
    void SetLocalScale(const Vector3& value) {
        localScl = value;
        Touch();
    }
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& value) { SetLocalRotation(Quaternion::Euler(value)); }

    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& value) { SetRotation(Quaternion::Euler(value)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& value) { SetRotation(Quaternion::LookRotation(value)); }
    void SetRight(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::right(), value)); }
    void SetUp(const Vector3& value) { SetRotation(Quaternion::FromToRotation(Vector3::up(), value)); }

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();
    // A direct child by name, or a descendant by "a/b/c" path; inactive objects included.
    Transform* Find(std::string_view nameOrPath) const;

    // Engine-internal change stamps: every local change and re-parenting takes a fresh value from one
    // rising clock, so a system that mirrors world poses can tell, by a walk up the parents, whether
    // anything moved since it last read the pose, without recomputing it.
    static uint64_t changeClock() { return stampClock; }
    bool ChangedSince(uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parentTransform)
            if (t->changeStamp > stamp) return true;
        return false;
    }
    // Engine-internal: a system that mirrors some transforms (the physics world, those at and above its
    // colliders) watches them; each change of a watched transform, or of its object's layer, is reported to
    // the one listener. Watching marks the parents too and is never undone.
    static inline void (*watchListener)(Transform&) = nullptr;
    void Watch() {
        for (Transform* t = this; t && !t->isWatched; t = t->parentTransform) t->isWatched = true;
    }
    bool watched() const { return isWatched; }

private:
    friend class GameObject;
    friend class Lifecycle;
    Vector3 localPos = Vector3::zero();
    Quaternion localRot = Quaternion::identity();
    Vector3 localScl = Vector3::one();
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
    static inline uint64_t stampClock = 0;
    uint64_t changeStamp = ++stampClock;
    bool isWatched = false;

    void Touch() {
        changeStamp = ++stampClock;
        if (isWatched && watchListener) watchListener(*this);
    }
};

}  // namespace Engine
