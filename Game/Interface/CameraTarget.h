#pragma once
// Marks what the gameplay camera and its pivot may frame: the hero (isPlayer) and the opponents. The weight
// is the share a target takes in the combat centre; the camera rewrites it every frame.
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Rendering/Renderer.h"
#include "Game/Characters/Character.h"

class CameraTarget : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Renderer> render;
    bool isPlayer = false;
    int cameraWeight = 1;

    bool IsPlayer() const { return isPlayer; }
    Engine::Bounds Bounds() const;
    int CameraWeight() const { return cameraWeight; }
    // A weight of 0 or less is stored as 1.
    void SetCameraWeight(int value) { cameraWeight = value <= 0 ? 1 : value; }
    // The character on the same object is fighting.
    bool IsCombating() const;

    // Every target whose collider (on the mask's layers, triggers ignored) lies within the radius, once per
    // collider, each weight reset to 1. `colliders` is the caller's scratch list; both lists are cleared.
    static void Gather(const Engine::Vector3& centre, float radius, int layerMask,
                       std::vector<Engine::Collider*>& colliders,
                       std::vector<Engine::Ref<CameraTarget>>& targets);

protected:
    void Awake() override;

private:
    Engine::Ref<Game::Character> character;

    BOOST_DESCRIBE_CLASS(CameraTarget, (Engine::Behaviour), (render, isPlayer, cameraWeight), (), ())
};
