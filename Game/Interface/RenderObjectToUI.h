/*
 * Holds the authored settings of the view together with the texture and camera made from them.
 * Start reads the settings, so changing them afterwards does not alter a view already made. Both
 * accessors give null until Start has run.
 */
#pragma once
// Shows what a camera of its own sees in a raw image: a texture and a camera are made when it starts.
#include <memory>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Reflection/MathDescriptions.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/RenderTexture.h"
#include "Engine/UI/RawImage.h"

class RenderObjectToUI : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::RawImage> imageTarget;
    bool useMainCameraProperties = false;
    bool orthographicCamera = false;
    // This, the rotation and orthographicCamera apply when the main camera's properties are not
    // taken.
    Engine::Vector3 cameraOffset{0.f, 10.f, -10.f};
    Engine::Quaternion cameraRotation = Engine::Quaternion::Euler(45.f, 0.f, 0.f);
    Engine::Vector2Int renderTextureSize{256, 256};

    Engine::Camera* GeneratedCamera() const { return generatedCamera.get(); }
    Engine::RenderTexture* Texture() const { return texture.get(); }

    void Start() override;

private:
    // Owned here, while the image and the camera receive a raw pointer, so it must last as long as
    // they use it.
    std::unique_ptr<Engine::RenderTexture> texture;
    Engine::Ref<Engine::Camera> generatedCamera;

    BOOST_DESCRIBE_CLASS(RenderObjectToUI, (Engine::Behaviour),
                         (imageTarget, useMainCameraProperties, orthographicCamera, cameraOffset,
                          cameraRotation, renderTextureSize),
                         (), ())
};
