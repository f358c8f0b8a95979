#pragma once
// The physics system behind the components: one Bullet world, the records that tie Bullet objects to
// colliders, bodies and joints, the fixed step and the sync of transforms. Engine-internal; game code uses
// the components and Engine::Physics.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Ref.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ContactTracker.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Rendering/Mesh.h"

namespace Engine {

class GameObject;
class Transform;
class Mesh;
class Rigidbody;
class Joint;
class CharacterController;

namespace detail {

struct BodyRecord;
struct ChunkRecord;

// One unscaled triangle tree per mesh version, shared by every collider of that mesh.
struct TriangleTree {
    std::vector<float> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// A collider's shape and the data it points into (shared triangle meshes).
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const void> data;
    const TriangleTree* tree = nullptr;  // set for triangle meshes: static ones are batched from it
};

// World pose of a transform, read in one walk up the hierarchy.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    bool operator==(const Pose&) const = default;
    static Pose Of(const Transform& transform);
};

// A pose as last read from its transform, with the transform clock at that moment: most colliders
// never move, and their pose is re-read only once something up their chain has changed.
struct TrackedPose : Pose {
    uint64_t stamp = 0;
    void Read(const Transform& transform);
    // Brings the pose up to date; true when it differs from the one read before.
    bool Update(const Transform& transform);
};

enum class Mobility : uint8_t { Static, Kinematic, Dynamic, Controller };

// What the world knows about one Bullet collision object; kept as its user pointer.
struct ObjectInfo {
    Mobility mobility = Mobility::Static;
    bool trigger = false;
    int layer = 0;
    uint32_t layerBits = 0;              // layers of the colliders it carries, for query masks
    const BodyRecord* body = nullptr;    // the body it moves with: no pairs within one body
    ColliderRecord* collider = nullptr;  // its one collider (a body's, when it has only one)
    BodyRecord* compoundOf = nullptr;    // set for a body's compound
    ChunkRecord* chunk = nullptr;        // set for a batch of static triangle meshes
};

struct ColliderRecord {
    // What contact collection reads of every touching collider, first and together.
    Collider* collider = nullptr;
    uint32_t order = 0;
    bool trigger = false;
    bool isController = false;
    bool pointsUnheard = false;  // no one on its side reads collision contacts (as of hearingStamp)
    int layer = 0;
    uint64_t hearingStamp = 0;
    BodyRecord* body = nullptr;  // body it belongs to, as a compound child or a following trigger
    // The collider's object and transform, kept here so that the per-step sync reads them without going
    // through the component.
    GameObject* owner = nullptr;
    Transform* transform = nullptr;

    ColliderShapeKey key;
    ColliderShape shape;
    TrackedPose pose;                           // transform pose the Bullet side was last built from
    btTransform offset;                         // shape frame relative to its transform (centre)
    int childIndex = -1;                        // in the body's compound
    btTransform local;                          // shape frame relative to the body, for colliders of a body
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders, triggers, controllers
    ObjectInfo info;
    uint32_t slot = 0;               // in the world's collider slots
    int dirtyIndex = -1;             // in the world's list of colliders to sync at the next step
    int controllerIndex = -1;        // in the world's list of controllers
    ChunkRecord* chunk = nullptr;    // the batch it is part of, for static triangle meshes
    int member = -1;                 // its place among the chunk's colliders
    int part = -1;                   // its part in the chunk's shape as last built; -1 while left out
    const Mesh* meshUser = nullptr;  // the mesh whose changes it watches
};

// Static triangle-mesh colliders of one layer in one square of the ground, merged into one Bullet mesh
// whose parts are the colliders. Rebuilt before the next step or query once one of them comes or goes.
struct ChunkRecord {
    uint64_t key = 0;
    int layer = 0;
    std::vector<ColliderRecord*> members;
    std::vector<ColliderRecord*> parts;  // part index -> collider, as last built; null once gone
    std::vector<float> vertices;
    std::vector<std::shared_ptr<const void>> trees;  // the index lists the parts point into
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    bool dirty = false;
};

struct BodySettings {
    float mass = 1.f;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool operator==(const BodySettings&) const = default;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    GameObject* owner = nullptr;  // the body's object and transform, as for colliders
    Transform* transform = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;    // compound children, in child order
    std::vector<ColliderRecord*> triggers;  // trigger colliders that follow the body
    ObjectInfo info;
    BodySettings settings;
    int layer = 0;
    TrackedPose written;  // transform pose after the world last placed it
    float dampingStep = -1.f;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 preStepVelocity;
    bool moved = false;  // placed by MovePosition/MoveRotation in this step
};

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    const BodyRecord* own = nullptr;
    const BodyRecord* connected = nullptr;
    const Rigidbody* connectedBody = nullptr;  // as authored when the constraint was built
};

}  // namespace detail

class PhysicsWorld : public EngineSystem {
public:
    // The one world; registers with the application the first time it is asked for.
    static PhysicsWorld& Instance();

    void FixedStep(float fixedDeltaTime) override;
    void Reset() override;

    // Component registration (OnEnable / OnDisable / OnDestroy).
    void Add(Collider& collider);
    // `sendExits` is off only when the collider is already half gone (its destructor).
    void Remove(Collider& collider, bool sendExits = true);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);

    // Applies one component's changed fields and transform now (setters call these).
    void Sync(Collider& collider);
    void Sync(Rigidbody& body);
    void Sync(Joint& joint);
    // MovePosition / MoveRotation: applied at the next step.
    void QueueMove(Rigidbody& body, const Vector3* position, const Quaternion* rotation);

    // Brings Bullet up to date with every transform, shape and setting that changed, static colliders
    // included whether or not anything reported a change.
    void SyncTransforms();
    // Builds what the last changes left pending (batched static meshes); queries call it first.
    void Prepare();

    Vector3 gravity() const { return gravityValue; }
    void SetGravity(Vector3 value);
    bool queriesHitTriggers() const { return hitTriggers; }
    void SetQueriesHitTriggers(bool value) { hitTriggers = value; }

    btDiscreteDynamicsWorld& world() { return *dynamicsWorld; }
    const detail::ColliderRecord* RecordOf(const Collider& collider) const { return collider.record; }
    const detail::BodyRecord* RecordOf(const Rigidbody& body) const;
    btRigidBody* BulletBody(const Rigidbody& body) const;

    // The collider behind a Bullet object and the part and child (or triangle) index Bullet reports with
    // a hit.
    static detail::ColliderRecord* Resolve(const btCollisionObject* object, int part, int index);
    static detail::ColliderRecord* Resolve(const btCollisionObject* object,
                                           const btCollisionWorld::LocalShapeInfo* shape);
    // The world frame of a collider's shape.
    static btTransform ShapeFrame(const detail::ColliderRecord& record);
    static const detail::ObjectInfo* InfoOf(const btCollisionObject* object);
    // Whether two objects may touch at all: layers, trigger rules and what moves.
    static bool LayersMeet(const detail::ObjectInfo& a, const detail::ObjectInfo& b);
    static bool Interacts(const detail::ObjectInfo& a, const detail::ObjectInfo& b);
    // Linear velocity of what carries a collider, as it was before the step that just ran.
    static Vector3 VelocityOf(const detail::ColliderRecord& record);

private:
    PhysicsWorld();
    void CreateWorld();
    void DestroyWorld();

    void Attach(detail::ColliderRecord& record);
    void Detach(detail::ColliderRecord& record);
    void AttachToBody(detail::ColliderRecord& record, detail::BodyRecord& body);
    void DetachFromBody(detail::ColliderRecord& record);
    void AddOwnObject(detail::ColliderRecord& record, detail::Mobility mobility, bool trigger);
    void RemoveOwnObject(detail::ColliderRecord& record);
    void RebuildCompound(detail::BodyRecord& body);
    void ApplySettings(detail::BodyRecord& body);
    void ReAdd(detail::BodyRecord& body);
    detail::BodyRecord* FindBodyFor(const Collider& collider, const Rigidbody* except) const;

    void SyncCollider(detail::ColliderRecord& record);
    void SyncChanged();
    static void TransformChanged(Transform& transform);
    void MarkDirty(detail::ColliderRecord& record);
    void UnmarkDirty(detail::ColliderRecord& record);
    void WatchMesh(detail::ColliderRecord& record);
    void UnwatchMesh(detail::ColliderRecord& record);
    void CheckMeshes();
    void JoinChunk(detail::ColliderRecord& record);
    void LeaveChunk(detail::ColliderRecord& record);
    void BuildChunk(detail::ChunkRecord& chunk);
    void SyncBody(detail::BodyRecord& body);
    void PlaceFollowers(detail::BodyRecord& body);
    void ApplyMoves(float dt);
    void WriteBack();

    void BuildJoint(detail::JointRecord& joint);
    void DropJoint(detail::JointRecord& joint);
    void DropJointsOf(const detail::BodyRecord& body);
    void BuildPendingJoints();
    void SyncJoints();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamicsWorld;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;

    // Slots of the colliders (null where one left; reused); removal and creation never shift the others.
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<uint32_t> freeSlots;
    std::vector<detail::ColliderRecord*> dirty;        // static colliders whose transform or layer changed
    std::vector<detail::ColliderRecord*> controllers;  // synced every step, as bodies are
    std::vector<detail::ColliderRecord*> scratch;
    std::vector<Transform*> walk;
    std::unordered_map<uint64_t, std::unique_ptr<detail::ChunkRecord>> chunks;
    std::vector<detail::ChunkRecord*> dirtyChunks;
    struct MeshWatch {
        const Mesh* mesh = nullptr;
        Ref<Mesh> alive;
        uint64_t version = 0;
        uint32_t users = 0;
    };
    std::vector<MeshWatch> meshes;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;   // by registration
    std::vector<std::unique_ptr<detail::JointRecord>> joints;  // by registration
    ContactTracker contacts;
    std::array<uint32_t, 32> collisionMatrix{};  // as at the last step
    Vector3 gravityValue{0.f, -9.81f, 0.f};
    bool hitTriggers = true;
};

}  // namespace Engine
