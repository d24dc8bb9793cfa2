#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Tovel::Engine {

// What a walk mesh is built from: surfaces that can be walked on and solids that block them.
// Everything is in world space.
class WalkMeshSource {
public:
    void AddWalkableTriangle(Vector3 a, Vector3 b, Vector3 c);
    // Only the top face of the box is walked on.
    void AddWalkableBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::Identity());
    // The whole box blocks: what is under it, and its top, are not walkable.
    void AddObstacleBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::Identity());

    // A blocking solid: its outline seen from above (a convex polygon, y ignored) and its
    // height range.
    struct Obstacle {
        std::vector<Vector3> outline;
        float minY = 0.0f;
        float maxY = 0.0f;
    };

    bool HasWalkableSurface() const { return !m_triangles.empty(); }
    std::size_t TriangleCount() const { return m_triangles.size() / 3; }
    const std::vector<float>& Vertices() const { return m_vertices; }
    const std::vector<int>& Triangles() const { return m_triangles; }
    const std::vector<Obstacle>& Obstacles() const { return m_obstacles; }

private:
    std::vector<float> m_vertices;
    std::vector<int> m_triangles;
    std::vector<Obstacle> m_obstacles;
};

// The size of the walkers the mesh is built for and the grain of the build.
struct WalkMeshSettings {
    // Horizontal and vertical size of a sample; smaller is finer and slower to build.
    float cellSize = 0.15f;
    // Walkers stand up to this much above the surface.
    float cellHeight = 0.02f;
    // The mesh keeps this far from every blocked edge.
    float agentRadius = 0.35f;
    float agentHeight = 1.8f;
    // Highest step up or down that is still walked over.
    float maxClimb = 0.3f;
    float maxSlopeDegrees = 45.0f;
};

enum class WalkPathStatus : std::uint8_t {
    // The path reaches the target.
    Complete,
    // The target cannot be reached; the path ends at the reachable point nearest to it.
    Partial,
    // No path: the start or the target is off the mesh, or there is no mesh.
    Invalid,
};

struct WalkPath {
    WalkPathStatus status = WalkPathStatus::Invalid;
    // From the start to the end, both included; empty when invalid.
    std::vector<Vector3> corners;

    float Length() const;
};

// A point of the mesh with the polygon it lies on, so moves from it need no search.
struct WalkMeshPoint {
    Vector3 position;
    std::uint64_t polygon = 0;

    bool IsValid() const { return polygon != 0; }
};

// A navigation mesh over the walkable surfaces of a source, kept away from its solids by the
// agent's radius, and the queries walkers need. Not safe to query from several threads.
class WalkMesh {
public:
    // Null, with an error in the log, when the source has no walkable surface or the build fails.
    static std::unique_ptr<WalkMesh> Build(const WalkMeshSource& source,
                                           const WalkMeshSettings& settings = {});
    ~WalkMesh();
    WalkMesh(const WalkMesh&) = delete;
    WalkMesh& operator=(const WalkMesh&) = delete;

    const WalkMeshSettings& Settings() const { return m_settings; }
    int PolygonCount() const;

    // The mesh point nearest to `point` that lies within `maxDistance` of it, or nothing.
    std::optional<WalkMeshPoint> SamplePosition(Vector3 point, float maxDistance) const;
    // The mesh point nearest to `point` within the search box the paths use (a little wider than
    // the agent and as tall as it), or nothing.
    std::optional<WalkMeshPoint> Locate(Vector3 point) const;
    WalkPath FindPath(Vector3 from, Vector3 to) const;
    // Slides from `from` towards `to` without leaving the mesh; where the move ends.
    WalkMeshPoint MoveAlongSurface(const WalkMeshPoint& from, Vector3 to) const;

private:
    struct Detail;
    explicit WalkMesh(std::unique_ptr<Detail> detail, const WalkMeshSettings& settings);

    std::unique_ptr<Detail> m_detail;
    WalkMeshSettings m_settings;
};

} // namespace Tovel::Engine
