#pragma once
// The gameplay side of the save demonstration scene: physics objects that keep their pose across runs, and
// a player that shoots projectiles from the camera and keeps its shot count.
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/UIText.h"
#include "Z_External/QuorvelFramework/Save/IPersistent.h"
#include "Z_External/QuorvelFramework/SingletonBehaviour.h"

namespace Quorvel::Sample::Save {

// A component that can be put back to the state it started in.
class IGameplayComponent {
public:
    virtual ~IGameplayComponent() = default;
    virtual void ResetComponent() = 0;
};

class PersistentPhysicsObject : public Engine::Behaviour,
                                public Quorvel::Save::IPersistent,
                                public IGameplayComponent {
public:
    int objectId;  // authored
    Engine::Vector3 defaultPosition = Engine::Vector3::zero();
    Engine::Quaternion defaultRotation = Engine::Quaternion::identity();

    PersistentPhysicsObject();
    void Awake() override;

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;
    void ResetComponent() override;
    // Gives every active physics object of the scene a fresh id.
    void RegenerateUniqueId();

    BOOST_DESCRIBE_CLASS(PersistentPhysicsObject, (Engine::Behaviour), (objectId), (), ())
};

class PlayerController : public Engine::Behaviour,
                         public Quorvel::Save::IPersistent,
                         public IGameplayComponent {
public:
    Engine::Ref<Engine::UIText> interfaceShotFired;    // authored, optional
    Engine::Ref<Engine::GameObject> projectilePrefab;  // authored, optional
    float shootForce = 100.f;                          // authored
    int shotFired = 0;

    void Awake() override;
    void Update() override;

    void Save(std::shared_ptr<Quorvel::Save::PersistentData>& data) override;
    void Load(Quorvel::Save::PersistentData& data) override;
    void ResetComponent() override;

    const std::vector<Engine::Ref<Engine::GameObject>>& ProjectileInstances() const {
        return projectileInstances;
    }

private:
    Engine::Ref<Engine::Camera> camera;
    std::vector<Engine::Ref<Engine::GameObject>> projectileInstances;

    BOOST_DESCRIBE_CLASS(PlayerController, (Engine::Behaviour),
                         (interfaceShotFired, projectilePrefab, shootForce), (), ())
};

// Puts every gameplay component of the scene back to its initial state.
class SaveGameManager : public SingleBehaviour<SaveGameManager> {
public:
    void ResetGame();

    BOOST_DESCRIBE_CLASS(SaveGameManager, (SingleBehaviour<SaveGameManager>), (), (), ())
};

}  // namespace Quorvel::Sample::Save
