/*
 * Turns physics colliders into something visible. ColliderDisplay::Of translates a collider into a
 * mesh and a placement local to its object, and both behaviours build on it. ColliderStatusDebug
 * makes one lasting copy at Start, recolours it in Update and drops short-lived markers when a
 * collision begins. DebugColliders keeps no copies: it gathers the scene's colliders anew each
 * frame and draws them directly.
 */
#include "Game/Debug/ColliderVisualisers.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Console.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Lifecycle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Core/TypeRegistry.h"
#include "Engine/Math/Matrix4x4.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/Shader.h"
#include "Z_External/QuorvelFramework/Colors/ColorSetup.h"

ENGINE_REGISTER_TYPE(ColliderStatusDebug, Engine::Behaviour, "ColliderStatusDebug")
ENGINE_REGISTER_TYPE(DebugColliders, Engine::Behaviour, "DebugColliders")

using Engine::PrimitiveType;
using Engine::Quaternion;
using Engine::Vector3;

// The result is reset first, so a reused display carries nothing over from an earlier collider.
// Each branch then sets only what differs from the defaults: a cube at the origin, unrotated, with
// scale one.
bool ColliderDisplay::Of(const Engine::Collider& collider, ColliderDisplay& display) {
    display = {};
    if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider)) {
        display.position = box->center;
        display.scale = box->size;
    } else if (const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(&collider)) {
        display.primitive = PrimitiveType::Sphere;
        display.position = sphere->center;
        // The scale is the diameter, as the sphere mesh is one unit across: a radius of 0.5 gives
        // scale 1.
        display.scale = Vector3::one() * (2.f * sphere->radius);
    } else if (const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&collider)) {
        display.primitive = PrimitiveType::Capsule;
        // The capsule mesh stands along Y. Direction 0 is laid along X by a quarter turn about Z,
        // direction 2 along Z by a quarter turn about X, and direction 1 needs no turn.
        if (capsule->direction == 0) display.rotation = Quaternion::Euler(0.f, 0.f, 90.f);
        if (capsule->direction == 2) display.rotation = Quaternion::Euler(90.f, 0.f, 0.f);
        display.position = capsule->center;
        const float diameter = 2.f * capsule->radius;
        // The capsule mesh is two units tall, so the height is halved. A height below the diameter
        // counts as the diameter, which leaves a ball: radius 0.5 and height 3 give (1, 1.5, 1),
        // while height 0.4 gives (1, 0.5, 1).
        display.scale = {diameter, std::max(capsule->height, diameter) / 2.f, diameter};
    } else if (const auto* mesh = dynamic_cast<const Engine::MeshCollider*>(&collider)) {
        display.mesh = mesh->sharedMesh.get();
    } else {
        return false;
    }
    // Fills in the mesh of the primitives, and also covers a mesh collider without a shared mesh,
    // which falls back to the cube because its primitive was left at the default.
    if (!display.mesh) display.mesh = &Engine::PrimitiveMesh(display.primitive);
    return true;
}

// ---- One collider's status -------------------------------------------------------------------------------

Engine::Color ColliderStatusDebug::StatusColor(bool enabled, const Engine::Rigidbody* body) {
    // A collider without a body counts as still, just like one on a kinematic body.
    const bool still = !body || body->isKinematic;
    if (enabled) return still ? Engine::Color::blue() : Engine::Color::green();
    return still ? Engine::Color::red() : Quorvel::Colors::Colors::BlueViolet;
}

void ColliderStatusDebug::Start() {
    // An authored collider has priority; otherwise the one on this object is used. With neither,
    // nothing is built, and Update and OnCollisionEnter return early.
    if (!debuggedCollider) debuggedCollider = gameObject().GetComponent<Engine::Collider>();
    const Engine::Collider* collider = debuggedCollider.get();
    if (!collider) return;
    // The body is read once here, so a body attached later does not change the colours.
    rigidbody = collider->attachedRigidbody();
    BuildDisplay(*collider);
    // This is only a warning: the display is built and coloured all the same, but collision
    // callbacks arrive at the collider's object, not at this one.
    if (&collider->gameObject() != &gameObject())
        Engine::Console::LogWarning("Debug Status : The collider " + collider->gameObject().name() +
                                        " - and the ColliderStatusDebug " + gameObject().name() +
                                        " are not in the same objects, it will not listen the collisions",
                                    this);
}

void ColliderStatusDebug::BuildDisplay(const Engine::Collider& collider) {
    ColliderDisplay shape;
    if (!ColliderDisplay::Of(collider, shape)) return;
    Engine::GameObject& copy = Engine::CreatePrimitive(shape.primitive);
    // The primitive comes with its own collider. It is removed at once, so that the copy never
    // enters the physics on top of the collider it shows.
    if (Engine::Collider* own = copy.GetComponent<Engine::Collider>()) Engine::DestroyImmediate(own);
    auto* renderer = copy.GetComponent<Engine::MeshRenderer>();
    Engine::Material* material = debugMaterial.get();
    if (!material) {
        // The fallback material is owned by this component, because the renderer is only handed a
        // plain pointer and the material has to outlive this method.
        ownMaterial = std::make_unique<Engine::Material>(Engine::Shader::Find("Default"));
        material = ownMaterial.get();
    }
    if (renderer) renderer->sharedMaterials = {material};
    if (auto* filter = copy.GetComponent<Engine::MeshFilter>()) filter->sharedMesh = shape.mesh;
    Engine::Transform& placed = copy.transform();
    // As a child of the collider's object the copy follows its movement and scale, and the
    // placement set below is read in the same local space as the collider's centre and size.
    placed.SetParent(&collider.transform(), false);
    placed.SetLocalPosition(shape.position);
    placed.SetLocalRotation(shape.rotation);
    // A box 2 units wide is shown 2.002 wide, so its faces do not coincide with those of the
    // object's own mesh.
    placed.SetLocalScale(shape.scale * kDisplayInflation);
    copy.SetName("Generated_ColliderDisplay_" + collider.gameObject().name());
    rendererDisplay = renderer;
}

void ColliderStatusDebug::Update() {
    const Engine::Collider* collider = debuggedCollider.get();
    Engine::Renderer* renderer = rendererDisplay.get();
    if (!collider || !renderer) return;
    // The colour is worked out anew each frame, since the collider can be switched and the body
    // made kinematic at any time.
    if (Engine::Material* material = renderer->material())
        material->SetColor(StatusColor(collider->enabled(), rigidbody.get()));
}

void ColliderStatusDebug::OnCollisionEnter(const Engine::Collision& collision) {
    const Engine::Collider* collider = debuggedCollider.get();
    const Engine::Collider* other = collision.collider();
    if (!debugCollisions || !collider || !other) return;
    Engine::Console::Log(
        "<Collision> Between " + collider->gameObject().name() + " and " + other->gameObject().name(), this);
    // The log line above is written even for a collision without contacts; only the marker needs a
    // point to stand on.
    if (collision.contactCount() == 0) return;
    // The marker's form tells what was hit: a sphere for a static object, a cube for any other.
    const bool staticOther = other->gameObject().isStatic();
    Engine::GameObject& marker =
        Engine::CreatePrimitive(staticOther ? PrimitiveType::Sphere : PrimitiveType::Cube);
    // The marker only shows the contact: it takes no part in the physics.
    if (Engine::Collider* own = marker.GetComponent<Engine::Collider>()) Engine::DestroyImmediate(own);
    marker.transform().SetPosition(collision.GetContact(0).point);
    marker.transform().SetLocalScale(Vector3::one() * 0.5f);
    if (auto* renderer = marker.GetComponent<Engine::MeshRenderer>())
        if (Engine::Material* material = renderer->material())
            material->SetColor(other->isTrigger ? Quorvel::Colors::Colors::Indigo
                                                : Quorvel::Colors::Colors::BlueViolet);
    Engine::Destroy(&marker, displayDuration);
}

// ---- Every collider --------------------------------------------------------------------------------------

void DebugColliders::Awake() {
    m_CubeMesh = &Engine::PrimitiveMesh(PrimitiveType::Cube);
    m_SphereMesh = &Engine::PrimitiveMesh(PrimitiveType::Sphere);
    m_CapsuleMesh = &Engine::PrimitiveMesh(PrimitiveType::Capsule);
}

void DebugColliders::Update() {
    Engine::Material* material = m_ColliderMaterial.get();
    colliders.clear();  // kept from frame to frame: no allocation once it has grown
    // Each object adds its colliders to the same list, so one that holds several gets them all
    // drawn.
    Engine::Lifecycle::ForEachObject(false, [this](Engine::GameObject& go) { go.GetComponents(colliders); });
    for (Engine::Collider* collider : colliders) {
        if (collider->isTrigger) continue;
        ColliderDisplay shape;
        if (!ColliderDisplay::Of(*collider, shape)) continue;
        const Engine::Transform& frame = collider->transform();
        Engine::Matrix4x4 placement;
        if (shape.primitive == PrimitiveType::Sphere) {
            // A sphere stays round: its frame is scaled uniformly by the largest world scale.
            const Vector3 lossy = frame.lossyScale();
            // With world scale (1, 3, 2), a sphere of radius 0.5 is drawn 3 units across.
            const float largest = std::max({lossy.x, lossy.y, lossy.z});
            placement = Engine::Matrix4x4::TRS(frame.position(), frame.rotation(), Vector3::one() * largest);
        } else {
            placement = frame.localToWorldMatrix();
        }
        // The right-hand matrix applies first: the shape is sized, turned and moved within its
        // object, and the result is then carried into the world.
        Engine::Graphics::DrawMesh(
            *shape.mesh, placement * Engine::Matrix4x4::TRS(shape.position, shape.rotation, shape.scale),
            material, 0);
    }
}
