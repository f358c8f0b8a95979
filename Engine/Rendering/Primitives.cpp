/*
 * Generates the cube, sphere and capsule meshes in code and assembles objects from them. The shape
 * functions fill a Builder with vertices and uvs, let Outward settle the winding of each triangle,
 * and hand the arrays to a Mesh through Finish. The meshes and the default material are
 * function-local statics, built on first use and shared by the objects made here, so editing one
 * of them changes all those objects.
 */
#include "Engine/Rendering/Primitives.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Math/Mathf.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshFilter.h"
#include "Engine/Rendering/MeshRenderer.h"

namespace Engine {
namespace {

// Good for one mesh: Finish moves the arrays out.
struct Builder {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    // Adds a triangle wound so that it faces away from `inside` (clockwise seen from outside).
    void Outward(int a, int b, int c, Vector3 inside) {
        const Vector3 pa = vertices[size_t(a)], pb = vertices[size_t(b)], pc = vertices[size_t(c)];
        const Vector3 normal = Vector3::Cross(pb - pa, pc - pa);
        // At a pole the whole ring falls on one point, so one of the two triangles in each quad
        // there has no area and is dropped.
        if (normal.sqrMagnitude() < 1e-12f) return;  // a pole's sliver
        // A normal pointing back towards `inside` means the winding is reversed; swapping two
        // corners flips it.
        if (Vector3::Dot(normal, (pa + pb + pc) / 3.f - inside) < 0.f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    std::unique_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_unique<Mesh>(name);
        // Vertices go first because SetTriangles rejects indices beyond the vertex count, and the
        // normals need both.
        mesh->SetVertices(std::move(vertices));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateNormals();
        return mesh;
    }
};

std::unique_ptr<Mesh> BuildCube() {
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Each of the six faces gets four vertices of its own, 24 in all, so normals are not averaged
    // across the edges and the faces stay flat.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.f, -1.f}) {
            const Vector3 n = axes[axis] * side, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const int first = static_cast<int>(b.vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                // Corners run round the square as (-,-), (+,-), (+,+), (-,+), so 0-1-2 and 0-2-3
                // split it along a diagonal.
                const float su = corner == 1 || corner == 2 ? 0.5f : -0.5f, sv = corner >= 2 ? 0.5f : -0.5f;
                b.vertices.push_back(n * 0.5f + u * su + v * sv);
                b.uv.push_back({su + 0.5f, sv + 0.5f});
            }
            b.Outward(first, first + 1, first + 2, Vector3::zero());
            b.Outward(first, first + 2, first + 3, Vector3::zero());
        }
    return b.Finish("Cube");
}

// A surface of revolution about y through rings of (height, radius) from the top pole to the bottom one;
// `halfCylinder` lifts the upper half and lowers the lower half, opening a cylinder between them.
std::unique_ptr<Mesh> Revolve(const char* name, float halfCylinder) {
    constexpr int kSegments = 24, kHalfRings = 8;
    struct Ring {
        float y, r;
    };
    std::vector<Ring> rings;
    for (int i = 0; i <= kHalfRings; ++i) {
        const float a =
            Mathf::PI * 0.5f * float(i) / kHalfRings;  // 0 at the pole, a right angle at the equator
        rings.push_back({0.5f * std::cos(a) + halfCylinder, 0.5f * std::sin(a)});
    }
    // A capsule repeats the equator ring at the lower height, and the gap between the two becomes
    // the cylinder: 18 rings. A sphere would get the same ring twice, so it starts one later: 17
    // rings.
    for (int i = halfCylinder > 0.f ? kHalfRings : kHalfRings + 1; i <= 2 * kHalfRings; ++i) {
        const float a = Mathf::PI * 0.5f * float(i) / kHalfRings;
        rings.push_back({0.5f * std::cos(a) - halfCylinder, 0.5f * std::sin(a)});
    }
    Builder b;
    for (size_t ring = 0; ring < rings.size(); ++ring)
        for (int s = 0; s <= kSegments; ++s) {
            const float t = 2.f * Mathf::PI * float(s) / kSegments;
            b.vertices.push_back({rings[ring].r * std::cos(t), rings[ring].y, rings[ring].r * std::sin(t)});
            b.uv.push_back({float(s) / kSegments, 1.f - float(ring) / float(rings.size() - 1)});
        }
    const int row = kSegments + 1;
    for (size_t ring = 0; ring + 1 < rings.size(); ++ring)
        for (int s = 0; s < kSegments; ++s) {
            // a and a + 1 lie on this ring, c and c + 1 below them on the next. With 25 vertices
            // to a row, ring 1 and s = 2 give a = 27 and c = 52.
            const int a = int(ring) * row + s, c = a + row;
            // Outward from the nearest point of the axis segment, so the cylinder faces out too.
            const float y =
                std::clamp((rings[ring].y + rings[ring + 1].y) * 0.5f, -halfCylinder, halfCylinder);
            b.Outward(a, a + 1, c + 1, {0.f, y, 0.f});
            b.Outward(a, c + 1, c, {0.f, y, 0.f});
        }
    return b.Finish(name);
}

Material& DefaultMaterial() {
    static const std::unique_ptr<Material> material = [] {
        auto m = std::make_unique<Material>(Shader::Find("Default"));
        m->SetName("Default-Material");
        return m;
    }();
    return *material;
}

}  // namespace

// The first call builds all three meshes, whichever type is asked for; an unknown type gets the
// cube.
Mesh& PrimitiveMesh(PrimitiveType type) {
    static const std::unique_ptr<Mesh> cube = BuildCube();
    static const std::unique_ptr<Mesh> sphere = Revolve("Sphere", 0.f);
    static const std::unique_ptr<Mesh> capsule = Revolve("Capsule", 0.5f);
    switch (type) {
        case PrimitiveType::Sphere:
            return *sphere;
        case PrimitiveType::Capsule:
            return *capsule;
        case PrimitiveType::Cube:
        default:
            return *cube;
    }
}

GameObject& CreatePrimitive(PrimitiveType type) {
    Mesh& mesh = PrimitiveMesh(type);
    GameObject& object = GameObject::Create(mesh.name());
    // Set as the shared mesh, so no copy is made until someone calls the filter's mesh().
    object.AddComponent<MeshFilter>().sharedMesh = &mesh;
    object.AddComponent<MeshRenderer>().SetSharedMaterial(&DefaultMaterial());
    switch (type) {
        case PrimitiveType::Sphere:
            object.AddComponent<SphereCollider>();
            break;
        case PrimitiveType::Capsule:
            object.AddComponent<CapsuleCollider>();
            break;
        case PrimitiveType::Cube:
        default:
            object.AddComponent<BoxCollider>();
            break;
    }
    return object;
}

}  // namespace Engine
