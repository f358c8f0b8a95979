#pragma once
// A view into the world: perspective or orthographic projection over a viewport rectangle of the screen
// (or of its target texture), with the conversions between world, viewport and screen points.
// Camera space looks down +z from the camera's transform (left-handed world, y up); screen points are pixels
// from the bottom left, and their z is the distance in front of the camera.
#include <boost/describe.hpp>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/RenderTexture.h"

namespace Engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
BOOST_DESCRIBE_ENUM(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport
    float depth = 0.0f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    Ref<RenderTexture> targetTexture;

    // The enabled camera tagged "MainCamera" that was enabled first; null when there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // Width over height of the pixel rectangle unless an aspect was set.
    float aspect() const;
    void SetAspect(float value) { customAspect = value; }
    void ResetAspect() { customAspect = 0.0f; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    bool IsLayerVisible(int layer) const { return (cullingMask & (1 << layer)) != 0; }

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    // From the near plane through the point, away from the camera.
    Ray ScreenPointToRay(Vector3 position) const;
    Ray ViewportPointToRay(Vector3 position) const;
    // Whether any part of the box may lie inside the view volume between the clip planes (a box near a
    // corner of the volume may pass without being seen, as culling allows).
    bool FrustumContains(const Bounds& box) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at `distance` in front of the camera.
    Vector2 HalfExtentsAt(float distance) const;
    float customAspect = 0.0f;  // 0: follow the pixel rectangle

    BOOST_DESCRIBE_CLASS(Camera, (Behaviour),
                         (fieldOfView, orthographic, orthographicSize, nearClipPlane, farClipPlane, rect,
                          depth, cullingMask, clearFlags, backgroundColor, targetTexture),
                         (), ())
};

}  // namespace Engine
