/*
 * Mirrors the engine's bodies, colliders and joints into a Bullet world, steps it and writes the
 * results back. A collider with a shape becomes an object of its own, a child of its body's
 * compound or, if a static triangle mesh, one part of a world-space batch. SyncChanged brings the
 * records in line with the components, bodies first because collider offsets are relative to them;
 * FixedStep then applies queued moves, simulates, writes transforms and updates contacts. Changes
 * are found by comparing with stored copies, so transforms written from this side must refresh
 * those copies or they look like outside edits.
 */
#include "Engine/Physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Layers.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BulletMath.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::JointRecord;
using detail::Mobility;
using detail::ObjectInfo;
using detail::Pose;
using detail::ToBullet;
using detail::ToEngine;

namespace detail {

// Composes the world pose from local values, walking up the parents. Scales are multiplied per
// axis, so the skew of a rotated child under an unevenly scaled parent is not represented. A child
// at local (1,0,0) under a parent at (10,0,0) with scale 2 and no rotation lands at (12,0,0).
Pose Pose::Of(const Transform& t) {
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* parent = t.parent(); parent; parent = parent->parent()) {
        p.position = parent->localPosition() +
                     parent->localRotation() * Vector3::Scale(p.position, parent->localScale());
        p.rotation = parent->localRotation() * p.rotation;
        p.scale = Vector3::Scale(p.scale, parent->localScale());
    }
    return p;
}

void TrackedPose::Read(const Transform& t) {
    static_cast<Pose&>(*this) = Of(t);
    stamp = Transform::changeClock();
}

// The clock stamp is the cheap test; poses are compared only when something changed since. Reading
// renews the stamp even if the pose comes out equal, so setting a transform to its old value is
// not reported as a move.
bool TrackedPose::Update(const Transform& t) {
    if (!t.ChangedSince(stamp)) return false;
    const Pose before = *this;
    Read(t);
    return !(before == *this);
}

}  // namespace detail

namespace {

// Pairs that cannot interact never enter Bullet's pair cache.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = PhysicsWorld::InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = PhysicsWorld::InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && PhysicsWorld::Interacts(*a, *b);
    }
};

// Colliders of one body each keep their own layer: Bullet asks before it pairs a compound's child with
// another shape, and each shape the world builds carries its collider's layer (plus one; untagged is -1).
bool ChildLayersMeet(const btCollisionShape* a, const btCollisionShape* b) {
    // Layer 3 is stored as 4 and read back as 3; an untagged shape comes out as -2 and is let
    // through.
    const int la = a->getUserIndex() - 1, lb = b->getUserIndex() - 1;
    return la < 0 || lb < 0 || Layers::Collides(la, lb);
}

// Drops the cached pairs that may no longer touch once the collision matrix changed. (Layer, trigger
// and body changes re-add the objects concerned, which re-pairs them.)
struct StalePairs : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
        const ObjectInfo* a =
            PhysicsWorld::InfoOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const ObjectInfo* b =
            PhysicsWorld::InfoOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        return !a || !b || !PhysicsWorld::Interacts(*a, *b);
    }
};

btTransform FrameOf(const ColliderRecord& record) {
    if (record.isController)  // controllers stand upright whatever their object's rotation
        return btTransform(btQuaternion::getIdentity(), ToBullet(record.pose.position + record.key.center));
    return ToBullet(record.pose.position, record.pose.rotation) * record.offset;
}

detail::BodySettings ReadSettings(const Rigidbody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.constraints};
}

Mobility MobilityOf(const BodyRecord& body) {
    return body.settings.isKinematic ? Mobility::Kinematic : Mobility::Dynamic;
}

// Bullet multiplies motion along an axis by this factor: 0 freezes it, 1 leaves it free.
float Axis(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return HasFlag(set, flag) ? 0.f : 1.f;
}

uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

// Batched static meshes: squares of this many units on the ground, at most as many colliders in one as
// Bullet's triangle tree can tell apart by part.
constexpr float kChunkSize = 32.f;
// With Bullet's usual 10 bits for the part this allows 1023 colliders.
constexpr size_t kChunkParts = (1u << MAX_NUM_PARTS_IN_BITS) - 1;

// Packs x cell, z cell, layer and overflow number into bits 0-15, 16-31, 32-36 and 37 up; height
// plays no part. x = 70 gives floor(70 / 32) = 2, and z = -10 gives -1, which the uint16_t cast
// turns into 0xFFFF so its sign bits cannot spill into other fields. Positions past about a
// million units are clamped into the edge cells.
uint64_t ChunkKey(Vector3 position, int layer, uint32_t overflow) {
    const auto cell = [](float v) {
        return static_cast<uint64_t>(static_cast<uint16_t>(
            static_cast<int16_t>(std::clamp(std::floor(v / kChunkSize), -32768.f, 32767.f))));
    };
    return cell(position.x) | cell(position.z) << 16 | static_cast<uint64_t>(layer & 31) << 32 |
           static_cast<uint64_t>(overflow) << 37;
}

// A collider that is already on its way out is not built into a batch.
bool Leaving(const ColliderRecord& record) {
    return record.collider->isMarkedForDestroy() || record.collider->gameObject().isMarkedForDestroy();
}

// Includes static triggers and colliders without a shape. SyncChanged visits these only after a
// notice, and the others on each pass.
bool IsStatic(const ColliderRecord& record) {
    return !record.body && !record.isController;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    // Never destroyed: colliders that outlive static destruction can still leave it.
    static PhysicsWorld* instance = [] {
        // The constructor must not call Instance(): entering a static's initialiser again from
        // inside itself is undefined.
        auto* world = new PhysicsWorld();
        Application::RegisterSystem(*world);
        return world;
    }();
    return *instance;
}

PhysicsWorld::PhysicsWorld() {
    CreateWorld();
    Transform::watchListener = &PhysicsWorld::TransformChanged;
}

// The world holds raw pointers to the parts made before it, so DestroyWorld frees the world first.
// Since the forced refresh of bounding boxes is off, code that places an object itself has to
// follow with updateSingleAabb, or queries and pairs may keep using the old box.
void PhysicsWorld::CreateWorld() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamicsWorld = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                              solver.get(), configuration.get());
    dynamicsWorld->setGravity(ToBullet(gravityValue));
    // Static colliders are re-boxed only when they move.
    dynamicsWorld->setForceUpdateAllAabbs(false);
    // Has Bullet sort the pairs before processing them, so the outcome does not depend on the
    // order they were found in.
    dynamicsWorld->getDispatchInfo().m_deterministicOverlappingPairs = true;
    pairFilter = std::make_unique<PairFilter>();
    gCompoundChildShapePairCallback = &ChildLayersMeet;
    gCompoundCompoundChildShapePairCallback = &ChildLayersMeet;
    dynamicsWorld->getPairCache()->setOverlapFilterCallback(pairFilter.get());
}

// Takes objects out of Bullet before their records go, and clears the components' back pointers,
// so a component that outlives the world finds no record and its Remove does nothing.
void PhysicsWorld::DestroyWorld() {
    for (auto& joint : joints) {
        if (joint->constraint) dynamicsWorld->removeConstraint(joint->constraint.get());
        if (joint->joint) joint->joint->record = nullptr;
    }
    for (auto& body : bodies) {
        dynamicsWorld->removeRigidBody(body->body.get());
        if (body->rigidbody) body->rigidbody->record = nullptr;
    }
    for (auto& collider : colliders) {
        if (!collider) continue;
        if (collider->object) dynamicsWorld->removeCollisionObject(collider->object.get());
        if (collider->collider) collider->collider->record = nullptr;
    }
    for (auto& [key, chunk] : chunks)
        if (chunk->object && chunk->object->getBroadphaseHandle())
            dynamicsWorld->removeCollisionObject(chunk->object.get());
    joints.clear();
    bodies.clear();
    colliders.clear();
    freeSlots.clear();
    dirty.clear();
    controllers.clear();
    chunks.clear();
    dirtyChunks.clear();
    meshes.clear();
    contacts.Clear();
    dynamicsWorld.reset();
    pairFilter.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

void PhysicsWorld::Reset() {
    DestroyWorld();
    // Set before CreateWorld, which hands gravityValue to the new world. Components registered
    // earlier are not carried over; they have to be added again to take part.
    gravityValue = {0.f, -9.81f, 0.f};
    hitTriggers = true;
    Collider::ResetCreationOrder();
    CreateWorld();
}

// ---- Rules -------------------------------------------------------------------------------------------

const ObjectInfo* PhysicsWorld::InfoOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

// Walks the set bits of a.layerBits, since bits &= bits - 1 clears the lowest one: 0b1010 visits
// layers 1 and 3. Only a's layers are looked up, so the answer is the same both ways round as long
// as the matrix is symmetric.
bool PhysicsWorld::LayersMeet(const ObjectInfo& a, const ObjectInfo& b) {
    // A body's compound carries the layers of all its colliders; one of them meeting one is enough here.
    for (uint32_t bits = a.layerBits; bits; bits &= bits - 1)
        if (Layers::CollisionMask(std::countr_zero(bits)) & b.layerBits) return true;
    return false;
}

// Two colliders of one body never pair. A trigger needs just one side that is not static, so a
// static trigger notices a kinematic body; solids need a dynamic side, so a controller or
// kinematic body against a wall makes no pair.
bool PhysicsWorld::Interacts(const ObjectInfo& a, const ObjectInfo& b) {
    if (a.body && a.body == b.body) return false;
    if (!LayersMeet(a, b)) return false;
    if (a.trigger || b.trigger) return a.mobility != Mobility::Static || b.mobility != Mobility::Static;
    // Solid pairs touch only when something the solver moves takes part.
    return a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic;
}

ColliderRecord* PhysicsWorld::Resolve(const btCollisionObject* object,
                                      const btCollisionWorld::LocalShapeInfo* shape) {
    return shape ? Resolve(object, shape->m_shapePart, shape->m_triangleIndex) : Resolve(object, -1, -1);
}

// A solid on a body has no object of its own, so its frame is the body's times `local`; members of
// a batch fall through to the stored pose.
btTransform PhysicsWorld::ShapeFrame(const ColliderRecord& record) {
    if (record.object) return record.object->getWorldTransform();
    if (record.body) return record.body->body->getWorldTransform() * record.local;
    return FrameOf(record);
}

ColliderRecord* PhysicsWorld::Resolve(const btCollisionObject* object, int part, int childIndex) {
    const ObjectInfo* info = InfoOf(object);
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    // A batch's Bullet part number is the index into `parts`. The entry is null once its collider
    // has left and the batch waits to be rebuilt.
    if (const detail::ChunkRecord* chunk = info->chunk)
        return part >= 0 && part < static_cast<int>(chunk->parts.size()) ? chunk->parts[part] : nullptr;
    const BodyRecord* body = info->compoundOf;
    if (!body || body->solids.empty()) return nullptr;
    // For a compound the index is the child number, which RebuildCompound keeps equal to the
    // position in `solids`. Without a usable index the first solid stands for the body.
    if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size()))
        return body->solids[static_cast<size_t>(childIndex)];
    return body->solids.front();
}

// For bodies this is the velocity taken in ApplyMoves, before the solver changed it, so it still
// shows the speed a body had going into an impact.
Vector3 PhysicsWorld::VelocityOf(const ColliderRecord& record) {
    if (record.body) return record.body->preStepVelocity;
    if (record.isController) return static_cast<const CharacterController*>(record.collider)->velocity();
    return Vector3::zero();
}

const BodyRecord* PhysicsWorld::RecordOf(const Rigidbody& body) const {
    return body.record;
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& body) const {
    return body.record ? body.record->body.get() : nullptr;
}

// ---- Colliders ---------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.record) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->owner = &collider.gameObject();
    record->transform = &collider.transform();
    record->order = collider.creationOrder();
    record->isController = dynamic_cast<CharacterController*>(&collider) != nullptr;
    // The record lives on the heap, so this pointer stays valid when `colliders` grows or the
    // unique_ptr is moved.
    collider.record = record.get();
    ColliderRecord& r = *record;
    if (freeSlots.empty()) {
        r.slot = static_cast<uint32_t>(colliders.size());
        colliders.push_back(std::move(record));
    } else {
        r.slot = freeSlots.back();
        freeSlots.pop_back();
        colliders[r.slot] = std::move(record);
    }
    if (r.isController) {
        r.controllerIndex = static_cast<int>(controllers.size());
        controllers.push_back(&r);
    }
    collider.transform().Watch();
    Attach(r);
}

void PhysicsWorld::Remove(Collider& collider, bool sendExits) {
    if (!collider.record) return;
    // Exit callbacks can run here and may remove this same collider, so the record is read after
    // the call and checked again.
    contacts.Forget(collider, sendExits);
    ColliderRecord* record = collider.record;
    if (!record) return;  // an exit callback removed it already
    // The lists that hold this record's raw pointer must let go of it before the slot is reset and
    // the record freed.
    Detach(*record);
    UnwatchMesh(*record);
    UnmarkDirty(*record);
    if (record->controllerIndex >= 0) {
        controllers[record->controllerIndex] = controllers.back();
        controllers[record->controllerIndex]->controllerIndex = record->controllerIndex;
        controllers.pop_back();
    }
    collider.record = nullptr;
    const uint32_t slot = record->slot;
    colliders[slot].reset();
    freeSlots.push_back(slot);
}

// Expects a detached record and reads it afresh. The order counts: the pose gives the scale, the
// scale gives the key, and the key gives shape and offset. A collider under a body goes to that
// body, a static triangle mesh joins a batch, and what is left gets an object of its own.
void PhysicsWorld::Attach(ColliderRecord& record) {
    Collider& c = *record.collider;
    record.trigger = c.isTrigger && !record.isController;
    record.layer = c.gameObject().layer();
    record.pose.Read(c.transform());
    record.key = c.shapeKey(record.pose.scale);
    record.shape = c.BuildShape(record.key);
    record.offset = btTransform(btQuaternion::getIdentity(), ToBullet(record.key.center));
    WatchMesh(record);
    if (!record.shape.shape) return;  // nothing to collide with (a mesh collider without a mesh)
    record.shape.shape->setUserIndex(record.layer + 1);
    if (record.isController) {
        AddOwnObject(record, Mobility::Controller, false);
    } else if (BodyRecord* body = FindBodyFor(c, nullptr)) {
        AttachToBody(record, *body);
    } else if (!record.trigger && record.shape.tree) {
        JoinChunk(record);
    } else {
        AddOwnObject(record, Mobility::Static, record.trigger);
    }
}

// `body` is tested first because a trigger on a body has an object as well; treating it by its
// object alone would leave its pointer in the body's list.
void PhysicsWorld::Detach(ColliderRecord& record) {
    if (record.body)
        DetachFromBody(record);
    else if (record.chunk)
        LeaveChunk(record);
    else if (record.object)
        RemoveOwnObject(record);
}

// ---- Static meshes in chunks -------------------------------------------------------------------------

void PhysicsWorld::JoinChunk(ColliderRecord& record) {
    for (uint32_t overflow = 0;; ++overflow) {
        // Takes the first batch of this cell and layer with room: once overflow 0 holds
        // kChunkParts members, the next collider goes to overflow 1.
        const uint64_t key = ChunkKey(record.pose.position, record.layer, overflow);
        auto& slot = chunks[key];
        if (!slot) {
            slot = std::make_unique<detail::ChunkRecord>();
            slot->key = key;
            slot->info = ObjectInfo{Mobility::Static, false,   record.layer, LayerBit(record.layer),
                                    nullptr,          nullptr, nullptr,      slot.get()};
            slot->layer = record.layer;
        }
        detail::ChunkRecord& chunk = *slot;
        if (chunk.members.size() >= kChunkParts) continue;
        record.chunk = &chunk;
        record.member = static_cast<int>(chunk.members.size());
        record.part = -1;
        chunk.members.push_back(&record);
        // Only queued. The shape is built in Prepare, so many meshes added in one go cost one
        // build per batch.
        if (!chunk.dirty) {
            chunk.dirty = true;
            dirtyChunks.push_back(&chunk);
        }
        return;
    }
}

void PhysicsWorld::LeaveChunk(ColliderRecord& record) {
    detail::ChunkRecord& chunk = *record.chunk;
    chunk.members[record.member] = chunk.members.back();
    chunk.members[record.member]->member = record.member;
    chunk.members.pop_back();
    // One that was never built into the shape leaves nothing to rebuild.
    if (record.part >= 0) {
        // The old triangles stay in Bullet until the rebuild; the null makes Resolve return no
        // collider for hits on them.
        chunk.parts[record.part] = nullptr;
        if (!chunk.dirty) {
            chunk.dirty = true;
            dirtyChunks.push_back(&chunk);
        }
    }
    record.chunk = nullptr;
    record.member = record.part = -1;
}

void PhysicsWorld::BuildChunk(detail::ChunkRecord& chunk) {
    chunk.dirty = false;
    // Taken out of the world before its shape is destroyed, and added again at the end so that it
    // enters with the new bounds.
    if (chunk.object && chunk.object->getBroadphaseHandle())
        dynamicsWorld->removeCollisionObject(chunk.object.get());
    chunk.parts.clear();
    chunk.trees.clear();
    size_t floats = 0;
    for (ColliderRecord* member : chunk.members) {
        // Members about to be destroyed keep -1 and get no part, so their later LeaveChunk asks
        // for no second rebuild.
        member->part = -1;
        if (Leaving(*member)) continue;
        member->part = static_cast<int>(chunk.parts.size());
        chunk.parts.push_back(member);
        chunk.trees.push_back(member->shape.data);
        floats += member->shape.tree->vertices.size();
    }
    chunk.shape.reset();
    chunk.arrays.reset();
    if (chunk.parts.empty()) {
        chunk.vertices = {};
        return;
    }
    // Every part in world space: the collider's frame applied to its scaled mesh.
    chunk.vertices.resize(floats);
    chunk.arrays = std::make_unique<btTriangleIndexVertexArray>();
    // The buffer already has its final size and must keep it: each part stores a raw pointer to
    // its first vertex in it.
    float* out = chunk.vertices.data();
    // Parts are added in the order of `parts`, which makes Bullet's part number equal to
    // member->part.
    for (ColliderRecord* member : chunk.parts) {
        const detail::TriangleTree& tree = *member->shape.tree;
        const btTransform frame = FrameOf(*member);
        const btVector3 scale = ToBullet(member->key.scale);
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(tree.indices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(tree.indices.data());
        mesh.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
        mesh.m_numVertices = static_cast<int>(tree.vertices.size() / 3);
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(out);
        mesh.m_vertexStride = 3 * static_cast<int>(sizeof(float));
        // A vertex (1,0,0) with scale (2,1,1) in a frame shifted by (10,0,0) is written as
        // (12,0,0). The object itself keeps the identity transform.
        for (size_t i = 0; i < tree.vertices.size(); i += 3) {
            const btVector3 v =
                frame * (btVector3(tree.vertices[i], tree.vertices[i + 1], tree.vertices[i + 2]) * scale);
            *out++ = v.x();
            *out++ = v.y();
            *out++ = v.z();
        }
        chunk.arrays->addIndexedMesh(mesh, PHY_INTEGER);
    }
    chunk.shape = std::make_unique<btBvhTriangleMeshShape>(chunk.arrays.get(), true);
    chunk.shape->setUserIndex(chunk.layer + 1);
    if (!chunk.object) {
        chunk.object = std::make_unique<btCollisionObject>();
        chunk.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        chunk.object->setUserPointer(&chunk.info);
    }
    chunk.object->setCollisionShape(chunk.shape.get());
    chunk.object->forceActivationState(ISLAND_SLEEPING);
    dynamicsWorld->addCollisionObject(chunk.object.get());
}

// Must run before anything that reads the broadphase or steps. With nothing queued it costs next
// to nothing.
void PhysicsWorld::Prepare() {
    for (detail::ChunkRecord* chunk : dirtyChunks)
        if (chunk->dirty) BuildChunk(*chunk);
    dirtyChunks.clear();
}

// ---- Change notices ----------------------------------------------------------------------------------

void PhysicsWorld::TransformChanged(Transform& changed) {
    // Walks down from the changed transform with a stack of its own and marks the static colliders
    // found, entering watched children only. Colliders on bodies and controllers are passed over,
    // since SyncChanged looks at them each time anyway.
    PhysicsWorld& world = Instance();
    world.walk.clear();
    world.walk.push_back(&changed);
    while (!world.walk.empty()) {
        Transform& t = *world.walk.back();
        world.walk.pop_back();
        for (auto& component : t.gameObject().components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()))
                if (ColliderRecord* record = collider->record; record && IsStatic(*record))
                    world.MarkDirty(*record);
        for (Transform* child : t.children())
            if (child->watched()) world.walk.push_back(child);
    }
}

void PhysicsWorld::MarkDirty(ColliderRecord& record) {
    if (record.dirtyIndex >= 0) return;
    record.dirtyIndex = static_cast<int>(dirty.size());
    dirty.push_back(&record);
}

void PhysicsWorld::UnmarkDirty(ColliderRecord& record) {
    if (record.dirtyIndex < 0) return;
    // Swap with the last entry. In [A, B, C], unmarking A leaves [C, B] with C at index 0. If the
    // record is itself the last, its own index is written back here, so setting -1 must come
    // afterwards.
    dirty[record.dirtyIndex] = dirty.back();
    dirty[record.dirtyIndex]->dirtyIndex = record.dirtyIndex;
    dirty.pop_back();
    record.dirtyIndex = -1;
}

// Counts users per mesh. The old watch is dropped first, through meshUser, because Attach has
// already replaced the key that named the earlier mesh.
void PhysicsWorld::WatchMesh(ColliderRecord& record) {
    UnwatchMesh(record);
    const Mesh* mesh = record.key.mesh;
    if (!mesh) return;
    record.meshUser = mesh;
    for (MeshWatch& watch : meshes)
        if (watch.mesh == mesh) {
            ++watch.users;
            return;
        }
    meshes.push_back({mesh, Ref<Mesh>(const_cast<Mesh*>(mesh)), mesh->version(), 1});
}

void PhysicsWorld::UnwatchMesh(ColliderRecord& record) {
    if (!record.meshUser) return;
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].mesh == record.meshUser) {
            if (--meshes[i].users == 0) {
                meshes[i] = std::move(meshes.back());
                meshes.pop_back();
            }
            break;
        }
    record.meshUser = nullptr;
}

void PhysicsWorld::CheckMeshes() {
    // A mesh edited or destroyed: the static colliders made from it are synced (the others are anyway).
    for (MeshWatch& watch : meshes) {
        const Mesh* alive = watch.alive.get();
        // An edit is noticed once, as the new version is stored. A destroyed mesh marks its static
        // users on each check for as long as they still refer to it. Marking just queues them;
        // SyncCollider decides by comparing shape keys.
        if (alive && alive->version() == watch.version) continue;
        if (alive) watch.version = alive->version();
        for (auto& record : colliders)
            if (record && record->meshUser == watch.mesh && IsStatic(*record)) MarkDirty(*record);
    }
}

void PhysicsWorld::AddOwnObject(ColliderRecord& record, Mobility mobility, bool trigger) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.shape.get());
    object->setWorldTransform(record.body ? record.body->body->getWorldTransform() * record.local
                                          : FrameOf(record));
    int flags = mobility == Mobility::Static ? btCollisionObject::CF_STATIC_OBJECT
                                             : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects start asleep so Bullet spends little on them. The others are kept from
    // sleeping, because their motion comes from outside the solver.
    object->forceActivationState(mobility == Mobility::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    // Filled in before the object is added, because PairFilter reads it through the user pointer
    // as soon as pairs are formed.
    record.info =
        ObjectInfo{mobility, trigger, record.layer, LayerBit(record.layer), record.body, &record, nullptr};
    object->setUserPointer(&record.info);
    dynamicsWorld->addCollisionObject(object.get());
    record.object = std::move(object);
}

void PhysicsWorld::RemoveOwnObject(ColliderRecord& record) {
    if (!record.object) return;
    dynamicsWorld->removeCollisionObject(record.object.get());
    record.object.reset();
}

// Starts at the collider's own object, so the nearest body upwards wins. Bodies without a record
// are skipped, which lets Remove(Rigidbody&) hand colliders to the next one up.
BodyRecord* PhysicsWorld::FindBodyFor(const Collider& collider, const Rigidbody* except) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (auto& component : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb != except && rb->record)
                return rb->record;
    return nullptr;
}

void PhysicsWorld::AttachToBody(ColliderRecord& record, BodyRecord& body) {
    record.body = &body;
    // Needed before either branch, since both place the shape by `local`. Solids become children
    // of the compound, while a trigger stays a separate object without contact response that
    // PlaceFollowers moves along.
    record.local = body.body->getWorldTransform().inverse() * FrameOf(record);
    if (record.trigger) {
        body.triggers.push_back(&record);
        AddOwnObject(record, MobilityOf(body), true);
    } else {
        body.solids.push_back(&record);
        RebuildCompound(body);
    }
}

void PhysicsWorld::DetachFromBody(ColliderRecord& record) {
    BodyRecord& body = *record.body;
    if (record.object) {
        std::erase(body.triggers, &record);
        RemoveOwnObject(record);
    } else {
        std::erase(body.solids, &record);
        // Also takes the shape out of use in Bullet, which has to happen before Attach replaces
        // it.
        RebuildCompound(body);
    }
    record.body = nullptr;
    record.childIndex = -1;
}

void PhysicsWorld::SyncCollider(ColliderRecord& record) {
    Collider& c = *record.collider;
    // Read first, because the key below depends on the refreshed scale.
    const bool moved = record.pose.Update(*record.transform);
    const bool trigger = c.isTrigger && !record.isController;
    // A new key, trigger state or layer needs a fresh attach. So does moving a batch member, whose
    // vertices are baked in world space.
    if (!(c.shapeKey(record.pose.scale) == record.key) || trigger != record.trigger ||
        record.owner->layer() != record.layer || (moved && record.chunk)) {
        Detach(record);
        Attach(record);
        return;
    }
    if (!moved) return;
    if (record.body) {
        BodyRecord& body = *record.body;
        record.local = body.body->getWorldTransform().inverse() * FrameOf(record);
        if (!record.object) {
            // Only the compound can take a child offset. If the lone shape is used directly it may
            // no longer sit at the centre, so the choice of shape is made again.
            if (body.body->getCollisionShape() == body.compound.get()) {
                body.compound->updateChildTransform(record.childIndex, record.local, true);
                dynamicsWorld->updateSingleAabb(body.body.get());
            } else {
                RebuildCompound(body);
            }
            return;
        }
    }
    if (record.object) {
        record.object->setWorldTransform(FrameOf(record));
        dynamicsWorld->updateSingleAabb(record.object.get());
    }
}

void PhysicsWorld::Sync(Collider& collider) {
    if (collider.record) SyncCollider(*collider.record);
}

// ---- Bodies ------------------------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.record) return;
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& body = *record;
    body.rigidbody = &rb;
    body.owner = &rb.gameObject();
    body.transform = &rb.transform();
    body.compound = std::make_unique<btCompoundShape>(true, 0);
    body.written.Read(rb.transform());
    body.settings = ReadSettings(rb);
    body.layer = rb.gameObject().layer();
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, body.compound.get());
    body.body = std::make_unique<btRigidBody>(info);
    const btTransform frame = ToBullet(body.written.position, body.written.rotation);
    body.body->setWorldTransform(frame);
    body.body->setInterpolationWorldTransform(frame);
    body.info = ObjectInfo{MobilityOf(body), false, body.layer, LayerBit(body.layer), &body, nullptr, &body};
    body.body->setUserPointer(&body.info);
    rb.record = &body;
    bodies.push_back(std::move(record));
    // Applied before adding too, because Bullet sorts a body into static or moving by its mass at
    // that point.
    ApplySettings(body);
    dynamicsWorld->addRigidBody(body.body.get());
    ApplySettings(body);  // adding resets gravity to the world's
    // Colliders already in place below it now move with it.
    for (Collider* collider : rb.gameObject().GetComponentsInChildren<Collider>()) {
        ColliderRecord* c = collider->record;
        // Skips controllers and colliders that belong to a nearer body further down.
        if (!c || c->isController || c->body == &body || FindBodyFor(*collider, nullptr) != &body) continue;
        Detach(*c);
        Attach(*c);
    }
    BuildPendingJoints();
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyRecord* body = rb.record;
    if (!body) return;
    DropJointsOf(*body);
    // A copy, because DetachFromBody edits the lists it is taken from.
    std::vector<ColliderRecord*> carried = body->solids;
    carried.insert(carried.end(), body->triggers.begin(), body->triggers.end());
    for (ColliderRecord* c : carried) DetachFromBody(*c);
    dynamicsWorld->removeRigidBody(body->body.get());
    // Cleared before the colliders attach again, or FindBodyFor would return the body just
    // removed.
    rb.record = nullptr;
    std::erase_if(bodies, [body](const auto& b) { return b.get() == body; });
    // What it carried falls to the next body up, or stays where it is as static colliders.
    for (ColliderRecord* c : carried) Attach(*c);
}

void PhysicsWorld::RebuildCompound(BodyRecord& body) {
    // Children are added anew in the order of `solids`, so that childIndex, Bullet's child number
    // and the position in `solids` agree; Resolve depends on it.
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    // The body meets what its colliders' layers meet; without colliders, its own object's layer counts.
    const uint32_t layersBefore = body.info.layerBits;
    body.info.layerBits = body.solids.empty() ? LayerBit(body.layer) : 0u;
    for (size_t i = 0; i < body.solids.size(); ++i) {
        ColliderRecord& c = *body.solids[i];
        c.childIndex = static_cast<int>(i);
        compound.addChildShape(c.local, c.shape.shape.get());
        body.info.layerBits |= LayerBit(c.layer);
    }
    // A body of one collider names it straight away.
    body.info.collider = body.solids.size() == 1 ? body.solids.front() : nullptr;
    // A lone collider centred on its body is the body's shape itself: Bullet's compound costs a step.
    btCollisionShape* shape = &compound;
    if (body.solids.size() == 1) {
        // 1e-12 is a squared length, so the shape must lie within 1e-6 units of the body's origin
        // and be practically unturned.
        const btTransform& local = body.solids.front()->local;
        if (local.getOrigin().length2() < 1e-12f &&
            local.getRotation().angle(btQuaternion::getIdentity()) < 1e-6f)
            shape = body.solids.front()->shape.shape.get();
    }
    // Bullet caches collision algorithms per pair, made for the old shape; cleaning the proxy
    // drops them so they are made again.
    if (body.body->getCollisionShape() != shape || body.info.layerBits != layersBefore) {
        body.body->setCollisionShape(shape);
        if (btBroadphaseProxy* proxy = body.body->getBroadphaseHandle())
            dynamicsWorld->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                                           dispatcher.get());
    }
    ApplySettings(body);
    if (body.body->getBroadphaseHandle()) dynamicsWorld->updateSingleAabb(body.body.get());
}

void PhysicsWorld::ApplySettings(BodyRecord& body) {
    btRigidBody& rb = *body.body;
    const detail::BodySettings& s = body.settings;
    const bool kinematic = s.isKinematic;
    btVector3 inertia(0.f, 0.f, 0.f);
    // Bullet reads a mass of 0 as immovable, so a dynamic body keeps a tiny positive one.
    const float mass = std::max(s.mass, 1e-7f);
    if (!kinematic) {
        // A ball's inertia is 0.4 * m * r * r, so for a body without solids a radius of 0.5 gives
        // 0.1 * m: 0.2 for a mass of 2.
        if (body.solids.size() == 1)
            body.solids.front()->shape.shape->calculateLocalInertia(mass, inertia);
        else if (!body.solids.empty())
            body.compound->calculateLocalInertia(mass, inertia);
        else
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of half a unit
    }
    rb.setMassProps(kinematic ? 0.f : mass, inertia);
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        rb.forceActivationState(ACTIVE_TAG);
    }
    // The flag keeps the world from putting its own gravity on this body when it is added or the
    // world's gravity changes. setGravity comes after setMassProps because it turns the
    // acceleration into a force with the mass set there.
    const bool gravity = s.useGravity && !kinematic;
    rb.setFlags(gravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                        : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(gravity ? ToBullet(gravityValue) : btVector3(0, 0, 0));
    const RigidbodyConstraints c = s.constraints;
    rb.setLinearFactor({Axis(c, RigidbodyConstraints::FreezePositionX),
                        Axis(c, RigidbodyConstraints::FreezePositionY),
                        Axis(c, RigidbodyConstraints::FreezePositionZ)});
    rb.setAngularFactor({Axis(c, RigidbodyConstraints::FreezeRotationX),
                         Axis(c, RigidbodyConstraints::FreezeRotationY),
                         Axis(c, RigidbodyConstraints::FreezeRotationZ)});
    rb.updateInertiaTensor();
    // No step length equals -1, so ApplyMoves works out the damping again from the new drag.
    body.dampingStep = -1.f;
    body.info.mobility = MobilityOf(body);
    body.info.layer = body.layer;
    for (ColliderRecord* t : body.triggers) {
        t->info.mobility = body.info.mobility;
        t->info.layer = t->layer;
    }
}

void PhysicsWorld::ReAdd(BodyRecord& body) {
    // Bullet re-pairs an object only when it enters the broadphase anew.
    dynamicsWorld->removeRigidBody(body.body.get());
    dynamicsWorld->addRigidBody(body.body.get());
    ApplySettings(body);
    // Triggers take their mobility from the body, so their pairs may have changed as well.
    for (ColliderRecord* t : body.triggers) {
        dynamicsWorld->removeCollisionObject(t->object.get());
        dynamicsWorld->addCollisionObject(t->object.get());
    }
}

void PhysicsWorld::SyncBody(BodyRecord& body) {
    Rigidbody& rb = *body.rigidbody;
    const detail::BodySettings settings = ReadSettings(rb);
    const int layer = body.owner->layer();
    if (!(settings == body.settings) || layer != body.layer) {
        // Worked out before the stored copies are overwritten. Kinematic state and layer bear on
        // which pairs are allowed; a change of mass or drag needs no new pairs.
        const bool repair = settings.isKinematic != body.settings.isKinematic || layer != body.layer;
        body.settings = settings;
        body.layer = layer;
        ApplySettings(body);
        if (repair) ReAdd(body);
    }
    // A pose that WriteBack wrote is already in `written`, so what differs here came from outside
    // the simulation.
    const Pose before = body.written;
    if (!body.written.Update(*body.transform)) return;
    const Pose& pose = body.written;
    if (pose.position == before.position && pose.rotation == before.rotation) return;  // scaled only
    // Moved by hand: a teleport.
    const btTransform frame = ToBullet(pose.position, pose.rotation);
    body.body->setWorldTransform(frame);
    // Without this Bullet would derive a velocity for a kinematic body from the jump. A dynamic
    // body keeps the velocity it had.
    body.body->setInterpolationWorldTransform(frame);
    body.body->activate(true);
    dynamicsWorld->updateSingleAabb(body.body.get());
    PlaceFollowers(body);
}

void PhysicsWorld::Sync(Rigidbody& rb) {
    if (rb.record) SyncBody(*rb.record);
}

void PhysicsWorld::PlaceFollowers(BodyRecord& body) {
    for (ColliderRecord* t : body.triggers) {
        t->object->setWorldTransform(body.body->getWorldTransform() * t->local);
        dynamicsWorld->updateSingleAabb(t->object.get());
    }
}

// Stored until the next ApplyMoves; a later call before then replaces the earlier one, position
// and rotation separately.
void PhysicsWorld::QueueMove(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyRecord* body = rb.record;
    if (!body) return;
    if (position) {
        body->hasMovePosition = true;
        body->movePosition = *position;
    }
    if (rotation) {
        body->hasMoveRotation = true;
        body->moveRotation = *rotation;
    }
}

void PhysicsWorld::ApplyMoves(float dt) {
    for (auto& b : bodies) {
        BodyRecord& body = *b;
        btRigidBody& rb = *body.body;
        // With dt 0.02 and drag 1 the damping is 1 - 1.02^-50, about 0.63, and (1 - 0.63)^0.02
        // gives back roughly 1 / 1.02. It is kept until the step length or the settings change.
        if (body.dampingStep != dt) {
            // Drag slows by 1 / (1 + dt * drag) per step; Bullet damps by (1 - d)^dt.
            const auto damping = [dt](float drag) {
                return 1.f - std::pow(1.f + dt * std::max(drag, 0.f), -1.f / dt);
            };
            rb.setDamping(damping(body.settings.drag), damping(body.settings.angularDrag));
            body.dampingStep = dt;
        }
        body.preStepVelocity = ToEngine(rb.getLinearVelocity());
        body.moved = body.hasMovePosition || body.hasMoveRotation;
        if (!body.moved) continue;
        btTransform frame = rb.getWorldTransform();
        if (body.hasMovePosition) frame.setOrigin(ToBullet(body.movePosition));
        if (body.hasMoveRotation) frame.setRotation(ToBullet(body.moveRotation.normalized()));
        body.hasMovePosition = body.hasMoveRotation = false;
        rb.setWorldTransform(frame);  // kinematic bodies get the velocity that takes them there
        // A dynamic body is set down at the target instead, so its interpolation frame is moved
        // along and it is woken.
        if (!body.settings.isKinematic) {
            rb.setInterpolationWorldTransform(frame);
            rb.activate(true);
        }
        dynamicsWorld->updateSingleAabb(&rb);
        PlaceFollowers(body);
    }
}

void PhysicsWorld::WriteBack() {
    // What moves with a body is the body's own; the transforms written here need no notice.
    auto* const listener = Transform::watchListener;
    Transform::watchListener = nullptr;
    for (auto& b : bodies) {
        BodyRecord& body = *b;
        const btRigidBody& rb = *body.body;
        // Sleeping bodies and kinematic bodies without a queued move have no new pose to write.
        if (body.settings.isKinematic ? !body.moved : !rb.isActive()) continue;
        body.moved = false;
        const btTransform& frame = rb.getWorldTransform();
        Transform& t = *body.transform;
        t.SetPositionAndRotation(ToEngine(frame.getOrigin()), ToEngine(frame.getRotation()));
        // Read back from the Transform rather than taken from Bullet: the comparison in SyncBody
        // is exact, and rounding on the way through would look like a move by hand.
        body.written.Read(t);
        // Colliders on the body's own object share its pose.
        const auto read = [&](ColliderRecord& c) {
            Transform& own = *c.transform;
            if (&own == &t)
                c.pose = body.written;
            else
                c.pose.Read(own);
        };
        // Refreshed too, or SyncCollider would take the body's motion for a move of each collider
        // and redo its offset.
        for (ColliderRecord* c : body.solids) read(*c);
        for (ColliderRecord* c : body.triggers) read(*c);
        PlaceFollowers(body);
    }
    Transform::watchListener = listener;
}

// ---- Joints ------------------------------------------------------------------------------------------

void PhysicsWorld::Add(Joint& joint) {
    if (joint.record) return;
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    joint.record = record.get();
    joints.push_back(std::move(record));
    // May leave the record without a constraint; it is then tried again when a body is added and
    // on each SyncJoints.
    BuildJoint(*joint.record);
}

void PhysicsWorld::Remove(Joint& joint) {
    JointRecord* record = joint.record;
    if (!record) return;
    DropJoint(*record);
    joint.record = nullptr;
    std::erase_if(joints, [record](const auto& j) { return j.get() == record; });
}

void PhysicsWorld::Sync(Joint& joint) {
    if (!joint.record) return;
    DropJoint(*joint.record);
    BuildJoint(*joint.record);
}

// Expects a record without a constraint. Each early return leaves it that way, which marks the
// joint as pending for SyncJoints and BuildPendingJoints.
void PhysicsWorld::BuildJoint(JointRecord& record) {
    const Joint& joint = *record.joint;
    const Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
    if (!own || !own->record) return;  // waits for its body
    // A connected body that is gone leaves the joint idle; only one never set ties to the world.
    if (joint.connectedBody.IsDestroyed()) return;
    const Rigidbody* connected = joint.connectedBody.get();
    if (connected && !connected->record) return;  // waits for the connected body
    if (connected == own) return;

    // The joint frame: `axis` first, then the secondary axis made perpendicular to it.
    const Pose pose = Pose::Of(joint.transform());
    btVector3 x = ToBullet(joint.axis);
    if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 z = ToBullet(joint.frameSecondaryAxis());
    // Takes away the part of z along x: with x (1,0,0) and a secondary axis (1,1,0), z becomes
    // (0,1,0). If the two are parallel nothing is left, and btPlaneSpace1 picks some
    // perpendicular.
    z -= x * x.dot(z);
    if (z.length2() < 1e-10f) {
        btVector3 unused;
        btPlaneSpace1(x, z, unused);
    }
    z.normalize();
    // z cross x, in this order, keeps the frame right-handed. The matrix below is given row by
    // row, so x, y and z are its columns.
    const btVector3 y = z.cross(x);
    btTransform frameInOwn(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()),
                           ToBullet(Vector3::Scale(joint.anchor, pose.scale)));
    btRigidBody& ownBody = *own->record->body;
    btRigidBody& otherBody = connected ? *connected->record->body : btTypedConstraint::getFixedBody();
    // The same world frame is expressed in both bodies, so the joint starts out satisfied. The
    // fixed body sits at the origin, so for it the world frame is used as it is.
    const btTransform world = ownBody.getWorldTransform() * frameInOwn;
    const btTransform frameInOther = connected ? otherBody.getWorldTransform().inverse() * world : world;
    record.constraint = joint.CreateConstraint(ownBody, otherBody, frameInOwn, frameInOther);
    if (!record.constraint) return;
    // Bullet's flag means the reverse: true turns collision between the two bodies off.
    dynamicsWorld->addConstraint(record.constraint.get(), !joint.enableCollision);
    // Filled in only when a constraint exists; DropJointsOf finds the joints of a body through
    // these, and SyncJoints compares connectedBody to notice a change.
    record.own = own->record;
    record.connected = connected ? connected->record : nullptr;
    record.connectedBody = connected;
}

void PhysicsWorld::DropJoint(JointRecord& record) {
    if (!record.constraint) return;
    dynamicsWorld->removeConstraint(record.constraint.get());
    record.constraint.reset();
    record.own = record.connected = nullptr;
    record.connectedBody = nullptr;
}

void PhysicsWorld::DropJointsOf(const BodyRecord& body) {
    for (auto& j : joints)
        if (j->own == &body || j->connected == &body) DropJoint(*j);
}

void PhysicsWorld::SyncJoints() {
    for (auto& j : joints) {
        // Joints without a constraint fall through too, which is how waiting ones are tried again
        // on each pass.
        if (j->constraint && j->joint->connectedBody.get() == j->connectedBody) continue;
        DropJoint(*j);
        BuildJoint(*j);
    }
}

void PhysicsWorld::BuildPendingJoints() {
    for (auto& j : joints)
        if (!j->constraint) BuildJoint(*j);
}

// ---- Step --------------------------------------------------------------------------------------------

void PhysicsWorld::SyncChanged() {
    for (auto& body : bodies) SyncBody(*body);
    // Works on a copy, because SyncCollider may detach and attach a collider and so reorder the
    // lists of its body.
    scratch.clear();
    for (auto& body : bodies) {
        scratch.insert(scratch.end(), body->solids.begin(), body->solids.end());
        scratch.insert(scratch.end(), body->triggers.begin(), body->triggers.end());
    }
    scratch.insert(scratch.end(), controllers.begin(), controllers.end());
    for (ColliderRecord* record : scratch) SyncCollider(*record);
    CheckMeshes();
    // Static colliders cost nothing until their transform, layer or mesh reports a change.
    scratch.swap(dirty);
    dirty.clear();
    // The indices referred to the list just swapped out. They are reset before syncing, since a
    // stale one would make MarkDirty skip the collider.
    for (ColliderRecord* record : scratch) record->dirtyIndex = -1;
    for (ColliderRecord* record : scratch) SyncCollider(*record);
    // After the bodies, so that joint frames are taken from their current positions.
    SyncJoints();
    Prepare();
}

void PhysicsWorld::SyncTransforms() {
    SyncChanged();
    // Static colliders are checked one by one as well, which catches changed fields that gave no
    // notice. FixedStep leaves this full pass out.
    for (auto& collider : colliders)
        if (collider && IsStatic(*collider)) SyncCollider(*collider);
    Prepare();
}

void PhysicsWorld::SetGravity(Vector3 value) {
    // Stored first, as ApplySettings below reads it. Bodies that do not use gravity are given zero
    // again there.
    gravityValue = value;
    dynamicsWorld->setGravity(ToBullet(value));
    // Bullet skips sleeping bodies here; every body takes the new value.
    for (auto& body : bodies) {
        ApplySettings(*body);
        body->body->activate(true);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.f) return;
    SyncChanged();
    bool matrixChanged = false;
    // The loop does not stop at the first difference, so the stored matrix is complete for the
    // next comparison.
    for (int layer = 0; layer < Layers::kCount; ++layer) {
        const uint32_t mask = Layers::CollisionMask(layer);
        matrixChanged = matrixChanged || mask != collisionMatrix[layer];
        collisionMatrix[layer] = mask;
    }
    if (matrixChanged) {
        StalePairs stale;
        dynamicsWorld->getPairCache()->processAllOverlappingPairs(&stale, dispatcher.get());
    }
    // After SyncChanged, so a queued move wins over a transform edited by hand before the same
    // step.
    ApplyMoves(dt);
    // With 0 substeps Bullet makes one step of exactly dt and carries no leftover time over.
    dynamicsWorld->stepSimulation(dt, 0, dt);
    WriteBack();
    // Last, so contacts are handled when the transforms already hold the new poses.
    contacts.Update(*dispatcher);
}

}  // namespace Engine
