#pragma once
// The detail height mesh of the navigation mesh's polygons. Polygon corners sit on the voxel grid, up to a
// voxel above the ground; the detail mesh puts its own corners and, where the ground bends, points inside
// each polygon on the source triangles themselves, so heights sampled on the mesh are the ground's.
#include <vector>

struct dtNavMeshCreateParams;

namespace Engine {

struct NavGeometry;

// The walkable source triangles, filed in a grid over the ground plane, for exact heights.
class NavSurfaceHeights {
public:
    void Build(const NavGeometry& geometry);
    // The walkable ground at (x, z) nearest to height `near` and within [low, high]; false where none is.
    bool HeightAt(float x, float z, float near, float low, float high, float& y) const;

private:
    float origin[2] = {0.f, 0.f};
    float bucketSize = 1.f;
    int across = 0;
    int down = 0;
    std::vector<int> firstItem;    // per bucket, into items; one more entry closes the last bucket
    std::vector<int> items;        // triangles of each bucket
    std::vector<float> triangles;  // three x, y, z corners per walkable triangle
};

// Writes the detail mesh of one tile's polygons into the tile's creation parameters. The buffers stay
// alive until the next Build; one builder per thread.
class NavDetailBuilder {
public:
    NavDetailBuilder(const NavSurfaceHeights& heights, float sampleDistance, float maxError, float climb)
        : heights(heights), sampleDistance(sampleDistance), maxError(maxError), climb(climb) {}

    void Build(dtNavMeshCreateParams& params);

private:
    struct Point {
        float x, y, z;
    };
    void BuildPolygon(const dtNavMeshCreateParams& params, int poly);
    bool Insert(int point);
    void Legalise(int a, int b, int point);
    int FindTriangle(float x, float z) const;
    float Interpolate(int triangle, float x, float z) const;

    const NavSurfaceHeights& heights;
    float sampleDistance;
    float maxError;
    float climb;

    // Output of the tile.
    std::vector<unsigned int> meshes;
    std::vector<float> vertices;
    std::vector<unsigned char> triangles;
    // The polygon being worked on: its corners first, then the points added inside.
    std::vector<Point> points;
    std::vector<int> tris;  // three point indices each, wound like the polygon
    std::vector<Point> samples;
    int corners = 0;
    float winding = 1.f;
};

}  // namespace Engine
