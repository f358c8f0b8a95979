#pragma once
// The pieces that aim and prepare the sequence cameras: a helper on each sequence's virtual camera moves
// the camera's pivot to where the sequence plays, so one authored framing serves every site, chest or door;
// the pivot marks the object above such a camera; the cloner copies the director's gameplay camera pose
// whenever it is enabled.
#include <boost/describe.hpp>

#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Camera.h"

class VirtualCameraPivot : public Engine::Behaviour {
    BOOST_DESCRIBE_CLASS(VirtualCameraPivot, (Engine::Behaviour), (), (), ())
};

class VirtualCameraHelper : public Engine::Behaviour {
public:
    // Authored.
    Engine::Vector3 lookAtOffset = Engine::Vector3::zero();
    Engine::Quaternion rotation = Engine::Quaternion::identity();

    const Engine::Vector3& LookAtOffset() const { return lookAtOffset; }
    const Engine::Quaternion& Rotation() const { return rotation; }
    Engine::VirtualCamera* VirtualBuildCamera() const { return virtualBuildCamera.get(); }
    VirtualCameraPivot* Pivot() const { return pivot.get(); }

    // Puts the pivot on the place where the sequence happens (nothing without a pivot).
    void SetCameraPostion(const Engine::Vector3& referencePosition);
    // The editor's hook after an edit of the values: the camera takes its offset and rotation.
    void OnValidate();

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::VirtualCamera> virtualBuildCamera;
    Engine::Ref<VirtualCameraPivot> pivot;

    BOOST_DESCRIBE_CLASS(VirtualCameraHelper, (Engine::Behaviour), (lookAtOffset, rotation), (), ())
};

class GameplayCameraCloner : public Engine::Behaviour {
public:
    // Copies the camera's world position and rotation onto this object; the settings flag changes nothing.
    void CopyCamera(const Engine::Camera& cameraToCopy, bool copySettings);
    Engine::Camera* DirectorCameraGameplay() const { return directorCameraGameplay.get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Engine::Camera> directorCameraGameplay;

    BOOST_DESCRIBE_CLASS(GameplayCameraCloner, (Engine::Behaviour), (), (), ())
};
