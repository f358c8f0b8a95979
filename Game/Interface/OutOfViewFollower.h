#pragma once
// The older arrow mechanism: each arrow is its own component that clamps itself inside the rectangle above
// it, fades by its distance from the edge and by how far ahead of the hero its ground point lies, and may
// turn a pointer towards its target. OutOfViewFollowerTargets makes one such arrow per marker at start.
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RawImage.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Interface/OutOfViewObject.h"

class OutOfViewFollower : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Transform> target;
    bool disappearWhenInBounds = true;
    bool scaleDownWhenInBounds = false;
    bool fadeWhenInBounds = false;
    float interiorMaxDistanceFromEdge = 1.f;
    float zNarrowStart = 5.f;
    float zNarrowEnd = 10.f;
    float detectionFromEdgeRange = 10.f;
    Engine::Vector3 targetOffset = Engine::Vector3::zero();
    Engine::Ref<Engine::Transform> player;
    Engine::Ref<Engine::RectTransform> pointer;

    const Engine::Vector3& TargetOffset() const { return targetOffset; }
    void SetTargetOffset(const Engine::Vector3& value) { targetOffset = value; }

    void Display(OutOfViewObject&) { gameObject().SetActive(true); }
    void Hide(OutOfViewObject&) { gameObject().SetActive(false); }
    // Every raw image of the arrow takes the alpha.
    void Fade(float value);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Initialize();

    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::RectTransform> boundsRectTransform;
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::Canvas> canvas;
    std::vector<Engine::Ref<Engine::RawImage>> images;

    BOOST_DESCRIBE_CLASS(OutOfViewFollower, (Engine::Behaviour),
                         (target, disappearWhenInBounds, scaleDownWhenInBounds, fadeWhenInBounds,
                          interiorMaxDistanceFromEdge, zNarrowStart, zNarrowEnd, detectionFromEdgeRange,
                          targetOffset, player, pointer),
                         (), ())
};

class OutOfViewFollowerTargets : public Engine::Behaviour {
public:
    enum class OovType { Danger = 0, Tutorial = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(OovType, Danger, Tutorial)

    // Authored.
    Engine::Ref<OutOfViewFollower> prefabOutOfViewFollowerDanger;
    Engine::Ref<OutOfViewFollower> prefabOutOfViewFollowerTutorial;
    Engine::Ref<Engine::RectTransform> outOfViewFollowerBounds;

    // Tutorial markers take the tutorial arrow, every other marker the danger arrow.
    static OovType TypeOf(const OutOfViewObject& marker);
    void OnTargetDestroyed(OutOfViewObject& marker);
    OutOfViewFollower* FollowerOf(const OutOfViewObject& marker) const;
    size_t FollowerCount() const { return outOfViewFollowers.size(); }

protected:
    void Start() override;

private:
    void InstantiatesFollowers();

    std::vector<Engine::Ref<OutOfViewObject>> outOfViewObjects;
    std::vector<std::pair<Engine::Ref<OutOfViewObject>, Engine::Ref<OutOfViewFollower>>> outOfViewFollowers;
    Engine::Ref<Engine::Transform> player;

    BOOST_DESCRIBE_CLASS(OutOfViewFollowerTargets, (Engine::Behaviour),
                         (prefabOutOfViewFollowerDanger, prefabOutOfViewFollowerTutorial,
                          outOfViewFollowerBounds),
                         (), ())
};
