#pragma once
// The off-screen indicators: one arrow per marked world object, made from a template chosen by the
// marker's type. After every frame's updates (after the camera, before the billboards) each shown arrow is
// placed on the panel's border towards its object, turned to point at it, and faded by whether the object
// is on screen and how far it is from the hero. The panel sits on an overlay canvas, whose rectangles'
// world corners are screen pixels.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Ref.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Interface/OutOfViewObject.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

class OutOfViewPanel : public Quorvel::SingletonBehaviour<OutOfViewPanel> {
public:
    static constexpr int kExecutionOrder = -10;
    static constexpr float kAlphaBlendSpeed = 10.f;
    static constexpr float kOverflowFactor = 1.5f;

    struct Arrow {
        OutOfViewObject::Type type = OutOfViewObject::Type::Default;
        Engine::Ref<Engine::RectTransform> prefabArrow;

        BOOST_DESCRIBE_CLASS(Arrow, (), (type, prefabArrow), (), ())
    };

    class Follower {
    public:
        OutOfViewObject* Followed() const { return followed.get(); }
        Engine::RectTransform* Display() const { return display.get(); }
        Engine::RectTransform* Pivot() const { return pivot.get(); }
        float CurrentAlpha() const { return currentAlpha; }
        bool IsEnable() const;
        Engine::Vector3 WorldPosition() const {
            return followed ? followed->WorldPosition() : Engine::Vector3::zero();
        }

        void SetEnabled(bool enabled);
        // Clamped to [0, 1], written into every graphic of the arrow (their colours kept).
        void SetAlpha(float alpha);
        // At most speed x deltaTime towards the target, never past it.
        void BlendAlphaTo(float target, float deltaTime, float speed);
        // The pivot's turn about the screen normal; its other two angles stay.
        void SetPivotAngle(float angle);

    private:
        friend class OutOfViewPanel;
        Engine::Ref<OutOfViewObject> followed;
        Engine::Ref<Engine::RectTransform> display;
        Engine::Ref<Engine::RectTransform> pivot;
        std::vector<Engine::Ref<Engine::Graphic>> graphics;
        float currentAlpha = 0.f;
    };

    // Authored.
    Engine::Ref<Engine::RectTransform> panelBounds;
    float nearDetectionDistance = 5.f;
    float distanceDetection = 10.f;
    float fadeInViewSpeed = 3.f;
    float distanceToPlayer = 22.f;
    bool preventFloatOverflow = true;
    Engine::Ref<Engine::Transform> player;
    Engine::Vector2 offset = Engine::Vector2::zero();  // (x, z) on the ground
    Engine::Ref<Engine::RectTransform> prefabDefaultArrow;
    std::vector<Arrow> prefabTypedArrows;

    int ExecutionOrder() const override { return kExecutionOrder; }
    bool ShouldDontDestroyOnLoad() const override { return false; }

    // With a panel, the marker gets (or loses) its arrow; without one nothing happens.
    static void RegisterObject(OutOfViewObject& viewObject);
    static void UnregisterObject(OutOfViewObject& viewObject);

    void AddObject(OutOfViewObject& viewObject);
    void RemoveObject(OutOfViewObject& viewObject);
    Follower* FindFollower(const OutOfViewObject& viewObject) const;
    // The arrow for the marker's type, a child of the panel; none without any template.
    Engine::RectTransform* InstantiateArrow(const OutOfViewObject& viewObject);

    Engine::Camera* MainCamera();
    Engine::Vector3 GetSphereCenter() const;
    const std::vector<std::unique_ptr<Follower>>& Followers() const { return followers; }
    const std::vector<Follower*>& ActiveFollowers() const { return activeFollowers; }
    const std::array<Engine::Vector3, 4>& ProjectedPanelRect() const { return projectedPanelRect; }
    Engine::Canvas* ParentCanvas() const { return parentCanvas.get(); }

    // The centre of the rectangle's four world corners, as (x, y, 0).
    static Engine::Vector3 RectTransformToWorld(const Engine::RectTransform& rectangle);
    // The screen point in the rectangle's local coordinates, through the canvas's camera when the canvas
    // renders in front of one, else as an overlay.
    static Engine::Vector2 ConvertPixelToRect(const Engine::RectTransform& rectangle,
                                              const Engine::Canvas* canvas, Engine::Vector2 screenPoint);
    static Engine::Vector2 ClampPositionInRect(Engine::Vector2 point, const Engine::Rect& rect);
    // The panel's corners cast through the main camera onto the horizontal plane through planeTarget.
    void GetPanelProjectedWorldPosition(const Engine::Vector3& planeTarget,
                                        std::array<Engine::Vector3, 4>& out);
    // Of the closed polygon's edges, the point nearest to the position (the later edge on a tie); zero for
    // no points.
    static Engine::Vector3 GetWorldNearestScreenBorder(std::span<const Engine::Vector3> points,
                                                       const Engine::Vector3& position);

    void UpdateArrow(Follower& follower, float deltaTime);
    // The distance fade of a marker whose arrow sits at its current place.
    float DistanceAlpha(const Follower& follower);

    void Event_OnRequestDisplay(OutOfViewObject& viewObject);
    void Event_OnRequestHide(OutOfViewObject& viewObject);

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;
    void LateUpdate() override;

private:
    std::array<Engine::Vector3, 4> projectedPanelRect{};
    std::vector<std::unique_ptr<Follower>> followers;
    std::vector<Follower*> activeFollowers;
    Engine::Ref<Engine::Canvas> parentCanvas;
    Engine::Ref<Engine::Camera> camera;

    BOOST_DESCRIBE_CLASS(OutOfViewPanel, (Quorvel::SingletonBehaviour<OutOfViewPanel>),
                         (panelBounds, nearDetectionDistance, distanceDetection, fadeInViewSpeed,
                          distanceToPlayer, preventFloatOverflow, player, offset, prefabDefaultArrow,
                          prefabTypedArrows),
                         (), ())
};
