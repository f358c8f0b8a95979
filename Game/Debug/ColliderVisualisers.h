#pragma once
// Developer views of the physics: a coloured copy of one collider that shows whether it is on and moving,
// with markers where it collides, and every solid collider of the scene drawn each frame.
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/Mesh.h"
#include "Engine/Rendering/Primitives.h"
#include "Engine/Rendering/Renderer.h"

// Where a collider's shape sits in its object: the mesh that draws it and its local placement. A box or a
// mesh collider is drawn as a cube (a mesh collider with its own mesh), a sphere as a sphere, a capsule as a
// capsule turned onto its axis.
struct ColliderDisplay {
    Engine::PrimitiveType primitive = Engine::PrimitiveType::Cube;
    Engine::Mesh* mesh = nullptr;
    Engine::Vector3 position;
    Engine::Quaternion rotation = Engine::Quaternion::identity();
    Engine::Vector3 scale = Engine::Vector3::one();

    // False for a collider of another shape.
    static bool Of(const Engine::Collider& collider, ColliderDisplay& display);
};

class ColliderStatusDebug : public Engine::Behaviour {
public:
    static constexpr float kDisplayInflation = 1.001f;  // the copy shows just outside its collider

    // Authored.
    Engine::Ref<Engine::Collider> debuggedCollider;
    bool debugCollisions = true;
    Engine::Ref<Engine::Material> debugMaterial;
    float displayDuration = 3.f;

    Engine::Renderer* RendererDisplay() const { return rendererDisplay.get(); }
    // Blue when on and still, green when on and moving, red when off and still, blue-violet when off and
    // moving (a body that is not kinematic moves).
    static Engine::Color StatusColor(bool enabled, const Engine::Rigidbody* body);

    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Start() override;
    void Update() override;

private:
    void BuildDisplay(const Engine::Collider& collider);

    Engine::Ref<Engine::Renderer> rendererDisplay;
    Engine::Ref<Engine::Rigidbody> rigidbody;
    std::unique_ptr<Engine::Material> ownMaterial;

    BOOST_DESCRIBE_CLASS(ColliderStatusDebug, (Engine::Behaviour),
                         (debuggedCollider, debugCollisions, debugMaterial, displayDuration), (), ())
};

class DebugColliders : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Material> m_ColliderMaterial;  // authored

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Mesh> m_CubeMesh;
    Engine::Ref<Engine::Mesh> m_SphereMesh;
    Engine::Ref<Engine::Mesh> m_CapsuleMesh;
    std::vector<Engine::Collider*> colliders;

    BOOST_DESCRIBE_CLASS(DebugColliders, (Engine::Behaviour), (m_ColliderMaterial), (), ())
};
