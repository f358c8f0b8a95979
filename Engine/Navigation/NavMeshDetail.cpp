/*
 * Fits a finer triangle surface to the ground under each navigation polygon and hands it to Detour
 * as detail mesh arrays. NavSurfaceHeights sorts walkable source triangles into a grid, so it must
 * be built before the detail builder asks it for heights. NavDetailBuilder starts each polygon as
 * a fan of its corners, samples the ground inside, and keeps inserting the worst-fitting sample,
 * flipping edges after each insert. The points, triangles, corner count and winding are scratch
 * state that its helpers share and that is refilled for each polygon. The params receive pointers
 * into the builder's own vectors, so the builder must outlive their use.
 */
#include "Engine/Navigation/NavMeshDetail.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "Engine/Navigation/NavMeshTileBuilder.h"

namespace Engine {

namespace {

constexpr int kMaxBuckets = 1 << 22;
// Each insert adds one point and two triangles, so a six-corner polygon ends with at most 6 + 6 +
// 48 = 60 vertices and 4 + 96 = 100 triangles.
constexpr int kMaxInsidePoints = 48;  // per polygon, well inside the detail mesh's byte-sized counts
constexpr unsigned short kNoVertex = 0xffff;

// Twice the signed area of (a, b, c) seen from above.
float Orient(float ax, float az, float bx, float bz, float cx, float cz) {
    // The sign tells the turn direction: (0,0), (1,0), (0,1) gives 1, and swapping the last two
    // points gives -1. Dividing by the length of ab gives the distance of c from that line.
    return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
}

}  // namespace

// --- Heights -----------------------------------------------------------------------------------------------

void NavSurfaceHeights::Build(const NavGeometry& geometry) {
    triangles.clear();
    const float* v = geometry.vertices.data();
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        // Triangles marked as unwalkable never supply a height. The others are copied as nine
        // floats each, so the geometry need not outlive this call.
        if (geometry.areas[t] == RC_NULL_AREA) continue;
        for (int k = 0; k < 3; ++k) {
            const float* p = v + geometry.triangles[t * 3 + k] * 3;
            triangles.insert(triangles.end(), p, p + 3);
        }
    }
    const int count = static_cast<int>(triangles.size() / 9);
    origin[0] = geometry.bmin[0];
    origin[1] = geometry.bmin[2];
    const float width = std::max(geometry.bmax[0] - geometry.bmin[0], 1e-3f);
    const float depth = std::max(geometry.bmax[2] - geometry.bmin[2], 1e-3f);
    // About one triangle per bucket.
    bucketSize = std::max(0.5f, std::sqrt(width * depth / std::max(1, count)));
    while ((width / bucketSize + 1.f) * (depth / bucketSize + 1.f) > kMaxBuckets) bucketSize *= 2.f;
    // The extra column keeps the far edge inside the grid: width 10 with buckets of 0.5 gives 21
    // columns, and a point at offset 10 falls in column 20.
    across = static_cast<int>(width / bucketSize) + 1;
    down = static_cast<int>(depth / bucketSize) + 1;

    // Covers a triangle's bounding box, so a bucket may list triangles that do not reach it; the
    // lookup tests each one exactly. Clamping puts parts beyond the bounds into the border
    // buckets.
    auto range = [&](int t, int& x0, int& x1, int& z0, int& z1) {
        const float* p = &triangles[static_cast<size_t>(t) * 9];
        const float minX = std::min({p[0], p[3], p[6]}), maxX = std::max({p[0], p[3], p[6]});
        const float minZ = std::min({p[2], p[5], p[8]}), maxZ = std::max({p[2], p[5], p[8]});
        x0 = std::clamp(static_cast<int>((minX - origin[0]) / bucketSize), 0, across - 1);
        x1 = std::clamp(static_cast<int>((maxX - origin[0]) / bucketSize), 0, across - 1);
        z0 = std::clamp(static_cast<int>((minZ - origin[1]) / bucketSize), 0, down - 1);
        z1 = std::clamp(static_cast<int>((maxZ - origin[1]) / bucketSize), 0, down - 1);
    };
    // Counts go one slot late so that the running sum turns them into start offsets: counts 2, 0,
    // 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5. Bucket i then owns the items from
    // firstItem[i] up to, but not including, firstItem[i + 1].
    firstItem.assign(static_cast<size_t>(across) * down + 1, 0);
    for (int t = 0; t < count; ++t) {
        int x0, x1, z0, z1;
        range(t, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++firstItem[static_cast<size_t>(z) * across + x + 1];
    }
    for (size_t i = 1; i < firstItem.size(); ++i) firstItem[i] += firstItem[i - 1];
    items.assign(firstItem.back(), 0);
    // Write cursors are a separate copy because lookups still need the start offsets. This pass
    // must visit the same buckets as the counting pass, or items would spill into a neighbour's
    // range.
    std::vector<int> fill(firstItem.begin(), firstItem.end() - 1);
    for (int t = 0; t < count; ++t) {
        int x0, x1, z0, z1;
        range(t, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) items[fill[static_cast<size_t>(z) * across + x]++] = t;
    }
}

// Of the surfaces stacked at (x, z), picks the one closest to near within low and high. With
// floors at 0.1 and 3.0 and near at 0.3, the gaps are 0.2 and 2.7, so 0.1 wins. When nothing fits,
// y is left untouched.
bool NavSurfaceHeights::HeightAt(float x, float z, float near, float low, float high, float& y) const {
    // Rounding down matters just outside the grid: an offset of -0.3 buckets becomes -1 and is
    // rejected, where a plain cast would give 0.
    const int bx = static_cast<int>(std::floor((x - origin[0]) / bucketSize));
    const int bz = static_cast<int>(std::floor((z - origin[1]) / bucketSize));
    if (bx < 0 || bz < 0 || bx >= across || bz >= down) return false;
    const size_t bucket = static_cast<size_t>(bz) * across + bx;
    bool found = false;
    float bestGap = 0.f;
    for (int i = firstItem[bucket]; i < firstItem[bucket + 1]; ++i) {
        const float* p = &triangles[static_cast<size_t>(items[i]) * 9];
        const float area = Orient(p[0], p[2], p[3], p[5], p[6], p[8]);
        // Walls and slivers have almost no area seen from above and would blow up the division.
        // Dividing by the signed area makes the weights come out positive inside for either
        // winding.
        if (std::fabs(area) < 1e-9f) continue;
        // Barycentric weights; a little slack keeps points on shared edges inside.
        const float w0 = Orient(p[3], p[5], p[6], p[8], x, z) / area;
        const float w1 = Orient(p[6], p[8], p[0], p[2], x, z) / area;
        const float w2 = 1.f - w0 - w1;
        constexpr float slack = -1e-4f;
        if (w0 < slack || w1 < slack || w2 < slack) continue;
        const float h = w0 * p[1] + w1 * p[4] + w2 * p[7];
        if (h < low || h > high) continue;
        const float gap = std::fabs(h - near);
        if (!found || gap < bestGap) {
            found = true;
            bestGap = gap;
            y = h;
        }
    }
    return found;
}

// --- Detail mesh -------------------------------------------------------------------------------------------

void NavDetailBuilder::Build(dtNavMeshCreateParams& params) {
    meshes.assign(static_cast<size_t>(params.polyCount) * 4, 0);
    vertices.clear();
    triangles.clear();
    for (int p = 0; p < params.polyCount; ++p) BuildPolygon(params, p);
    // Set only after the loop, since the vectors may move while they grow. The pointers hold until
    // the next Build or the builder's destruction.
    params.detailMeshes = meshes.data();
    params.detailVerts = vertices.data();
    params.detailVertsCount = static_cast<int>(vertices.size() / 3);
    params.detailTris = triangles.data();
    params.detailTriCount = static_cast<int>(triangles.size() / 4);
}

void NavDetailBuilder::BuildPolygon(const dtNavMeshCreateParams& params, int polyIndex) {
    // Each polygon takes 2 * nvp entries: the corner indices, padded with kNoVertex, then as many
    // entries of neighbour data, which are not needed here.
    const unsigned short* poly = &params.polys[static_cast<size_t>(polyIndex) * 2 * params.nvp];
    int nv = 0;
    while (nv < params.nvp && poly[nv] != kNoVertex) ++nv;
    const float cs = params.cs, ch = params.ch;
    const float* bmin = params.bmin;

    // The polygon's own corners come first; the mesh stores them once, with the polygon.
    const unsigned int firstVertex = static_cast<unsigned int>(vertices.size() / 3);
    const unsigned int firstTriangle = static_cast<unsigned int>(triangles.size() / 4);
    points.clear();
    float minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < nv; ++i) {
        const unsigned short* v = &params.verts[poly[i] * 3];
        const Point corner{bmin[0] + v[0] * cs, bmin[1] + v[1] * ch, bmin[2] + v[2] * cs};
        vertices.insert(vertices.end(), {corner.x, corner.y, corner.z});
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
        points.push_back(corner);
    }
    // The voxel tops lie up to a voxel above the ground, and a corner between two heights takes the higher.
    const float low = minY - climb - 2.f * ch, high = maxY + 2.f * ch;
    // Snaps each corner to real ground near its own voxel height; without a hit it keeps that
    // height. Only the scratch points change, as the unsnapped corners are already in the vertex
    // array.
    for (Point& corner : points) {
        float y;
        if (heights.HeightAt(corner.x, corner.z, corner.y, corner.y - climb - 2.f * ch, corner.y + 2.f * ch,
                             y))
            corner.y = y;
    }
    corners = nv;
    float area = 0.f;
    for (int i = 2; i < nv; ++i)
        area += Orient(points[0].x, points[0].z, points[i - 1].x, points[i - 1].z, points[i].x, points[i].z);
    // Multiplying Orient by this makes inside positive for both corner orders, which the inside,
    // triangle and circle tests below rely on.
    winding = area < 0.f ? -1.f : 1.f;
    tris.clear();
    // A fan from corner 0 works because navigation polygons are convex: four corners give (0, 1,
    // 2) and (0, 2, 3).
    for (int i = 2; i < nv; ++i) tris.insert(tris.end(), {0, i - 1, i});

    // Ground samples inside the polygon, on a world-aligned lattice so neighbours sample alike.
    samples.clear();
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const Point& c : points) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
    }
    // Keeps samples off the polygon's edges, where they would make thin triangles. A cell size of
    // 0.3 and a sample distance of 2 give a margin of 0.4.
    const float margin = std::max(cs, sampleDistance * 0.2f);
    // Starts at the first lattice line inside the bounds: a minimum of 3.2 with a distance of 2
    // starts at 4. The distance must be above zero, as it is both divisor and step.
    for (float sz = std::ceil(minZ / sampleDistance) * sampleDistance; sz <= maxZ; sz += sampleDistance)
        for (float sx = std::ceil(minX / sampleDistance) * sampleDistance; sx <= maxX; sx += sampleDistance) {
            bool inside = true;
            for (int i = 0; i < nv && inside; ++i) {
                const Point& a = points[i];
                const Point& b = points[(i + 1) % nv];
                const float length = std::hypot(b.x - a.x, b.z - a.z);
                // Orient equals edge length times distance from the edge, so scaling the margin by
                // length compares distances without dividing.
                inside = length > 0.f && Orient(a.x, a.z, b.x, b.z, sx, sz) * winding >= margin * length;
            }
            if (!inside) continue;
            // The fan's height here is the expected height for the lookup, which makes the floor
            // nearest the polygon win over one above or below it.
            const int t = FindTriangle(sx, sz);
            if (t < 0) continue;
            float y;
            if (heights.HeightAt(sx, sz, Interpolate(t, sx, sz), low, high, y))
                samples.push_back({sx, y, sz});
        }

    // Add the worst-fitting sample until every sample is within the error.
    for (int added = 0; added < kMaxInsidePoints; ++added) {
        int worst = -1;
        // Starting from maxError means only samples beyond the tolerance qualify, and the loop
        // ends once none do. Errors are measured afresh each round because every insert reshapes
        // the surface.
        float worstError = maxError;
        for (size_t s = 0; s < samples.size(); ++s) {
            if (std::isnan(samples[s].y)) continue;
            const int t = FindTriangle(samples[s].x, samples[s].z);
            if (t < 0) continue;
            const float error = std::fabs(Interpolate(t, samples[s].x, samples[s].z) - samples[s].y);
            if (error > worstError) {
                worstError = error;
                worst = static_cast<int>(s);
            }
        }
        if (worst < 0) break;
        Insert(worst);
        // NaN retires the sample even if Insert refused it; otherwise the same refused sample
        // would be chosen in every remaining round.
        samples[worst].y = std::nanf("");
    }

    // The polygon's vertices now run: nv unsnapped corners, nv snapped corners, then inserted
    // samples. Adding nv to an index therefore selects the snapped copy, so in a quad triangle (0,
    // 1, 2) is stored as (4, 5, 6).
    for (const Point& p : points) vertices.insert(vertices.end(), {p.x, p.y, p.z});
    for (size_t t = 0; t < tris.size(); t += 3) {
        unsigned char flags = 0;
        for (int k = 0; k < 3; ++k) {
            // An edge lies on the boundary when it joins neighbouring corners in either direction,
            // wrapping from last to first. Each edge has two flag bits: in a quad, triangle (0, 2,
            // 3) marks its second and third edges but not the diagonal 0-2.
            const int a = tris[t + k], b = tris[t + (k + 1) % 3];
            const bool boundary =
                a < corners && b < corners && (b == (a + 1) % corners || a == (b + 1) % corners);
            if (boundary) flags |= static_cast<unsigned char>(DT_DETAIL_EDGE_BOUNDARY << (k * 2));
        }
        // Detail indices below the corner count mean the polygon's own corners: ours follow them.
        triangles.insert(triangles.end(), {static_cast<unsigned char>(tris[t] + nv),
                                           static_cast<unsigned char>(tris[t + 1] + nv),
                                           static_cast<unsigned char>(tris[t + 2] + nv), flags});
    }
    unsigned int* mesh = &meshes[static_cast<size_t>(polyIndex) * 4];
    mesh[0] = firstVertex;
    mesh[1] = static_cast<unsigned int>(vertices.size() / 3) - firstVertex;
    mesh[2] = firstTriangle;
    mesh[3] = static_cast<unsigned int>(triangles.size() / 4) - firstTriangle;
}

// Returns a triangle number, to be multiplied by three for its place in tris, or -1 outside the
// polygon. The slack accepts points on edges, and the first match wins where two triangles share
// one.
int NavDetailBuilder::FindTriangle(float x, float z) const {
    constexpr float slack = -1e-5f;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Point &a = points[tris[t]], &b = points[tris[t + 1]], &c = points[tris[t + 2]];
        if (Orient(a.x, a.z, b.x, b.z, x, z) * winding >= slack &&
            Orient(b.x, b.z, c.x, c.z, x, z) * winding >= slack &&
            Orient(c.x, c.z, a.x, a.z, x, z) * winding >= slack)
            return static_cast<int>(t / 3);
    }
    return -1;
}

float NavDetailBuilder::Interpolate(int triangle, float x, float z) const {
    const Point &a = points[tris[triangle * 3]], &b = points[tris[triangle * 3 + 1]],
                &c = points[tris[triangle * 3 + 2]];
    const float area = Orient(a.x, a.z, b.x, b.z, c.x, c.z);
    // A flat triangle has no usable weights, so its first corner's height stands in.
    if (std::fabs(area) < 1e-12f) return a.y;
    const float wa = Orient(b.x, b.z, c.x, c.z, x, z) / area;
    const float wb = Orient(c.x, c.z, a.x, a.z, x, z) / area;
    return wa * a.y + wb * b.y + (1.f - wa - wb) * c.y;
}

bool NavDetailBuilder::Insert(int sample) {
    const Point s = samples[sample];
    const int t = FindTriangle(s.x, s.z);
    if (t < 0) return false;
    const int a = tris[t * 3], b = tris[t * 3 + 1], c = tris[t * 3 + 2];
    // A point on an edge would leave a flat triangle behind: leave it out.
    constexpr float flat = 1e-6f;
    if (std::fabs(Orient(points[a].x, points[a].z, points[b].x, points[b].z, s.x, s.z)) < flat ||
        std::fabs(Orient(points[b].x, points[b].z, points[c].x, points[c].z, s.x, s.z)) < flat ||
        std::fabs(Orient(points[c].x, points[c].z, points[a].x, points[a].z, s.x, s.z)) < flat)
        return false;
    const int p = static_cast<int>(points.size());
    points.push_back(s);
    // Splits (a, b, c) into (a, b, p), (b, c, p) and (c, a, p), reusing the old slot for the
    // first. All keep the winding and hold p last, the order Legalise searches for.
    tris[t * 3 + 2] = p;
    tris.insert(tris.end(), {b, c, p, c, a, p});
    Legalise(a, b, p);
    Legalise(b, c, p);
    Legalise(c, a, p);
    return true;
}

// Flips edge (a, b) of triangle (a, b, p) while the point across it lies in the triangle's circumcircle.
void NavDetailBuilder::Legalise(int a, int b, int p) {
    int self = -1, other = -1, d = -1;
    for (size_t t = 0; t < tris.size() && (self < 0 || other < 0); t += 3)
        for (int k = 0; k < 3; ++k) {
            const int u = tris[t + k], v = tris[t + (k + 1) % 3], w = tris[t + (k + 2) % 3];
            if (u == a && v == b && w == p) self = static_cast<int>(t);
            // With consistent winding, the neighbour across the edge lists it reversed, as b then
            // a; its remaining corner is d.
            if (u == b && v == a) other = static_cast<int>(t), d = w;
        }
    if (self < 0 || other < 0) return;  // a polygon edge
    const Point &pa = points[a], &pb = points[b], &pp = points[p], &pd = points[d];
    // Working relative to d in double precision limits the rounding error in the squared terms.
    const double ax = pa.x - pd.x, az = pa.z - pd.z, bx = pb.x - pd.x, bz = pb.z - pd.z, px = pp.x - pd.x,
                 pz = pp.z - pd.z;
    const double inCircle = (ax * ax + az * az) * (bx * pz - px * bz) -
                            (bx * bx + bz * bz) * (ax * pz - px * az) +
                            (px * px + pz * pz) * (ax * bz - bx * az);
    // Positive means d is inside the circle: a (0,0), b (4,0), p (2,1) and d (2,-1) give 24 with
    // winding 1, so the edge flips. The small threshold leaves points on a common circle alone,
    // where rounding could otherwise trigger pointless flips.
    if (inCircle * winding <= 1e-12) return;
    // Replaces the shared edge a-b with d-p, keeping winding and p last. The edges a-d and d-b now
    // face p, so they need the same test.
    tris[self] = a, tris[self + 1] = d, tris[self + 2] = p;
    tris[other] = d, tris[other + 1] = b, tris[other + 2] = p;
    Legalise(a, d, p);
    Legalise(d, b, p);
}

}  // namespace Engine
