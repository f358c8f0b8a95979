#pragma once
// The characters' fight scene with the gameplay camera rig on top: a hero that marks himself as the
// camera's own target, opponents that carry camera targets, and a camera set on a rest offset behind him.
#include <gtest/gtest.h>

#include "Engine/Animation/AnimationCurve.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Math/Vector3.h"
#include "Game/Interface/CameraController.h"
#include "Game/Interface/CameraTarget.h"
#include "Tests/Game/Characters/CharacterWorld.h"

namespace InterfaceTesting {

using CharacterTesting::CharacterWorld;
using Engine::GameObject;
using Engine::Vector3;

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraWorld : public CharacterWorld {
protected:
    static constexpr float kCurveAtRest = 0.5f;  // the speed curve's value for a standing hero

    PlayerCharacter& Hero(Vector3 position = {}) {
        PlayerCharacter& hero = MakeHero(position);
        hero.Controller()->SetEnabled(false);  // the tests move him themselves
        hero.gameObject().AddComponent<CameraTarget>().isPlayer = true;
        Step();
        hero.SetApplyGravity(false);  // no ground under him
        return hero;
    }

    Game::Character& Opponent(const std::string& name, Vector3 position) {
        Game::Character& opponent = MakeCharacter(name, position);
        opponent.gameObject().AddComponent<CameraTarget>();
        return opponent;
    }

    // The rig at hero + (0, 10, -10), woken with its values in place.
    CameraController& Rig(PlayerCharacter& hero) {
        GameObject& go = Make("Camera");
        go.transform().SetPosition(hero.transform().position() + kOffset);
        go.SetActive(false);
        auto& rig = go.AddComponent<CameraController>();
        rig.player = &hero;
        rig.offsetPosition = kOffset;
        rig.offsetRotation = {45.f, 0.f, 0.f};
        rig.maxFollowSpeed = 1000.f;
        rig.targetsMask = (1 << CharacterTesting::PlayerLayer()) | (1 << CharacterTesting::OpponentLayer());
        rig.movementDistanceScalingCurve = Engine::AnimationCurve::Linear(0.f, kCurveAtRest, 1.f, 1.f);
        go.SetActive(true);
        return rig;
    }

    static inline const Vector3 kOffset{0.f, 10.f, -10.f};
};

}  // namespace InterfaceTesting
