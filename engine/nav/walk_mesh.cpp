/*
 * Builds walk meshes with Recast and answers position and path queries on them with Detour. A
 * WalkMeshSource collects walkable triangles and obstacle outlines; WalkMesh::Build voxelises the
 * triangles, cuts the obstacles out, shrinks what is left by the agent's radius and turns it into
 * polygons that Detour can search. Queries first tie a world position to a polygon through
 * Nearest, then search or move from there. A polygon id belongs to the mesh that gave it and must
 * not be carried over to a rebuilt one.
 */
#include "engine/nav/walk_mesh.h"

#include "engine/core/log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Tovel::Engine {

namespace {

// Recast's null area: cells marked with it get no polygons.
constexpr unsigned char kBlocked = RC_NULL_AREA;
constexpr unsigned char kWalkable = RC_WALKABLE_AREA;
// Every polygon carries this flag so the default query filter accepts it.
constexpr unsigned short kWalkFlag = 1;
// Bounds both the polygons and the corners of a path. A route through more polygons is cut short,
// and FindPath then reports it as partial.
constexpr int kMaxPathPolygons = 512;
// The size of the search's node pool. A search that runs out of nodes ends at the best polygon it
// reached.
constexpr int kMaxSearchNodes = 4096;
// Beyond this a search box is as good as unbounded (and stays finite for the library).
constexpr float kLargestSearch = 1.0e4f;

// The libraries allocate these objects themselves, so each has to go back through its own free
// function and not through delete. Overloads let one deleter serve every type, and early returns
// in Build release whatever was made so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, RecastDeleter>;

std::array<Vector3, 8> BoxCorners(Vector3 center, Vector3 size, Quaternion rotation) {
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of the index choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Index 6
        // is -x, +y, +z. AddWalkableBox picks its top face by these numbers, so the numbering must
        // not change alone.
        const Vector3 local{(i & 1) != 0 ? h.x : -h.x, (i & 2) != 0 ? h.y : -h.y,
                            (i & 4) != 0 ? h.z : -h.z};
        corners[static_cast<std::size_t>(i)] = center + rotation * local;
    }
    return corners;
}

// The library reads and writes points as three packed floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float));
// The pointer refers into the vector passed in, so it must not be kept beyond that vector's life.
const float* Raw(const Vector3& v) {
    return &v.x;
}

// The polygon nearest to `point` within the box of half size `extents`.
std::optional<WalkMeshPoint> Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                     Vector3 point, Vector3 extents) {
    dtPolyRef polygon = 0;
    WalkMeshPoint found;
    // Finding nothing in the box is a success for Detour with polygon 0, so the status alone is
    // not enough.
    if (dtStatusFailed(query.findNearestPoly(Raw(point), Raw(extents), &filter, &polygon,
                                             &found.position.x)) ||
        polygon == 0) {
        return std::nullopt;
    }
    found.polygon = polygon;
    return found;
}

// Keeps NaN and infinity out of the library's searches.
bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The convex hull of the points seen from above (monotone chain), at y = 0.
std::vector<Vector3> Outline(std::array<Vector3, 8> points) {
    // The chain needs its points ordered by x, then by z.
    std::sort(points.begin(), points.end(),
              [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    const auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vector3& p : points) {
        // Dropping turns of zero as well removes repeated and collinear points. The upper and
        // lower corners of an upright box fall on each other from above, so its eight points come
        // down to four.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) {
            --k;
        }
        hull[k++] = p;
    }
    // The way back starts at the last point but one, as the last is already in the hull. `lower`
    // keeps the pops from eating into the first chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The second chain ends on the point the first one began with, so that repeat is cut off.
    hull.resize(k > 1 ? k - 1 : k);
    for (Vector3& p : hull) {
        // The height is carried by the obstacle's minY and maxY instead.
        p.y = 0.0f;
    }
    return hull;
}

// Just logs; Build still has to return null by itself.
bool Fail(const char* step) {
    Log::Error(std::string("Walk mesh: the build failed at ") + step);
    return false;
}

} // namespace

// ---- Source ----

void WalkMeshSource::AddWalkableTriangle(Vector3 a, Vector3 b, Vector3 c) {
    // Vertices are packed as three floats each, so nine floats stored make the next index 3.
    // Triangles share no vertices, which keeps the indices simple. The winding decides which side
    // is up: a triangle facing down fails the slope test in Build.
    const int first = static_cast<int>(m_vertices.size() / 3);
    for (const Vector3& v : {a, b, c}) {
        m_vertices.insert(m_vertices.end(), {v.x, v.y, v.z});
    }
    m_triangles.insert(m_triangles.end(), {first, first + 1, first + 2});
}

void WalkMeshSource::AddWalkableBox(Vector3 center, Vector3 size, Quaternion rotation) {
    const std::array<Vector3, 8> c = BoxCorners(center, size, rotation);
    // The top face (corners with +y), wound so its normal points up.
    AddWalkableTriangle(c[2], c[6], c[7]);
    // Both halves have to wind the same way, or one of them would face down and leave a hole in
    // the surface. The face is the top in the box's own frame, so a box tilted too steeply gives
    // no walkable ground.
    AddWalkableTriangle(c[2], c[7], c[3]);
}

// Reduces the box to an upright prism: its outline from above and its height range. A tilted box
// therefore blocks all the space within that outline between its lowest and highest corner.
void WalkMeshSource::AddObstacleBox(Vector3 center, Vector3 size, Quaternion rotation) {
    const std::array<Vector3, 8> corners = BoxCorners(center, size, rotation);
    Obstacle obstacle;
    // Started from a real corner, since starting from 0 would stretch the range of a box that lies
    // wholly above or below it.
    obstacle.minY = obstacle.maxY = corners[0].y;
    for (const Vector3& corner : corners) {
        obstacle.minY = std::min(obstacle.minY, corner.y);
        obstacle.maxY = std::max(obstacle.maxY, corner.y);
    }
    obstacle.outline = Outline(corners);
    m_obstacles.push_back(std::move(obstacle));
}

float WalkPath::Length() const {
    // Paths with no corner or a single one have length 0.
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += Vector3::Distance(corners[i - 1], corners[i]);
    }
    return length;
}

// ---- Mesh ----

struct WalkMesh::Detail {
    // The query holds a plain pointer to the mesh. Members are destroyed in reverse order, so the
    // mesh has to be declared before it.
    Owned<dtNavMesh> mesh;
    Owned<dtNavMeshQuery> query;
    dtQueryFilter filter;
    // Half the size of the box in which Locate looks for a polygon.
    Vector3 locateExtents;
};

WalkMesh::WalkMesh(std::unique_ptr<Detail> detail, const WalkMeshSettings& settings)
    : m_detail(std::move(detail)), m_settings(settings) {}

// Defined here, where Detail is a complete type, as its unique_ptr needs that to delete it.
WalkMesh::~WalkMesh() = default;

// Runs the stages in the order the libraries need, each feeding the next. When one fails, the
// reason is logged and null is returned.
std::unique_ptr<WalkMesh> WalkMesh::Build(const WalkMeshSource& source,
                                          const WalkMeshSettings& settings) {
    if (!source.HasWalkableSurface()) {
        Log::Error("Walk mesh: nothing to walk on; no mesh is built");
        return nullptr;
    }
    // The negated comparisons turn away NaN along with zero and negative sizes.
    if (!(settings.cellSize > 0.0f) || !(settings.cellHeight > 0.0f) ||
        !(settings.agentHeight > 0.0f) || !(settings.agentRadius >= 0.0f)) {
        Log::Error("Walk mesh: the cell sizes and the agent's height must be above 0, its radius "
                   "not below; no mesh is built");
        return nullptr;
    }
    rcContext context(false);
    const std::vector<float>& vertices = source.Vertices();
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    const int triangleCount = static_cast<int>(source.TriangleCount());

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Sizes become whole cells, rounded to the strict side. With cells of 0.25, a height of 1.9
    // needs 8 cells (2.0), a climb of 0.4 allows 1 (0.25) and a radius of 0.4 keeps 2 (0.5) clear.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Counted in cells, so the area depends on the cell size: with cells of 0.25, isolated patches
    // under 64 cells, or 4 square units, are dropped.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    // Six is the most that Detour accepts for a polygon.
    config.maxVertsPerPoly = 6;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(vertices.data(), vertexCount, config.bmin, config.bmax);
    // The bounds come from the walkable vertices alone, so level ground would give a volume of no
    // height. Obstacles do not widen them.
    config.bmax[1] += settings.agentHeight;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        Fail("the height field");
        return nullptr;
    }
    // Steep triangles are not walked on.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), kWalkable);
    // These triangles get the null area but are still rasterised, so they stay in the height field
    // as solid matter.
    rcClearUnwalkableTriangles(&context, config.walkableSlopeAngle, vertices.data(), vertexCount,
                               source.Triangles().data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, source.Triangles().data(),
                              areas.data(), triangleCount, *solid, config.walkableClimb)) {
        Fail("rasterising");
        return nullptr;
    }
    // The first filter can make spans walkable, such as kerbs within the climb; the next two take
    // away ledges and places without headroom. Run after them, it could bring back spans they had
    // ruled out.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *solid, *compact)) {
        Fail("the compact height field");
        return nullptr;
    }
    // The compact field holds what the later stages need, so the larger one can go early.
    solid.reset();
    // Solids block what lies under them down to an agent's height below, so the ground they
    // stand on is cut out; marked before the erosion, which then keeps the agent's radius
    // from their outlines.
    for (const WalkMeshSource::Obstacle& obstacle : source.Obstacles()) {
        // With an agent 2 high, a box whose underside is at 1.5 blocks from -0.5 up and cuts out
        // ground at 0; with its underside at 3 it blocks from 1 up and the agent can pass below.
        rcMarkConvexPolyArea(
            &context, &obstacle.outline[0].x, static_cast<int>(obstacle.outline.size()),
            obstacle.minY - settings.agentHeight, obstacle.maxY, kBlocked, *compact);
    }
    // Monotone regions build faster than the watershed ones; open grounds with a few obstacles
    // gain nothing from their rounder polygons.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildRegionsMonotone(&context, *compact, 0, config.minRegionArea,
                                config.mergeRegionArea)) {
        Fail("the regions");
        return nullptr;
    }
    // Contours trace the region borders, simplified within the allowed error; the polygons are cut
    // from them.
    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        Fail("the contours");
        return nullptr;
    }
    Owned<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        Fail("the polygons");
        return nullptr;
    }
    // Polygons are flat approximations. The detail mesh samples real heights from the compact
    // field, and MoveAlongSurface later reads them through getPolyHeight.
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        Fail("the height detail");
        return nullptr;
    }
    // Recast does not count an empty result as a failure, so it is caught here with a message of
    // its own.
    if (polygons->npolys == 0) {
        Log::Error("Walk mesh: no walkable area is left once kept clear of the obstacles; no mesh "
                   "is built");
        return nullptr;
    }
    for (int i = 0; i < polygons->npolys; ++i) {
        // Recast leaves the flags at 0, and a polygon without a flag would be refused by the
        // filter.
        polygons->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // In world units here, unlike the cell counts in the Recast configuration above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    // The polygon vertices are stored in cells; Detour needs this origin and the cell sizes to
    // turn them back into world positions.
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree lets box searches such as findNearestPoly skip most polygons.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Fail("the mesh data");
        return nullptr;
    }
    auto result = std::make_unique<Detail>();
    result->mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh takes over the buffer, but not until init succeeds. On
    // failure it is still ours, hence the dtFree below.
    if (!result->mesh || dtStatusFailed(result->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Fail("the mesh");
        return nullptr;
    }
    result->query.reset(dtAllocNavMeshQuery());
    if (!result->query ||
        dtStatusFailed(result->query->init(result->mesh.get(), kMaxSearchNodes))) {
        Fail("the query");
        return nullptr;
    }
    // The mesh edge lies about a radius in from walls and borders, so the box has to reach beyond
    // that. A radius of 0.5 with cells of 0.25 gives 1.25 to each side.
    const float reach = settings.agentRadius * 2.0f + settings.cellSize;
    result->locateExtents = {reach, settings.agentHeight, reach};
    return std::unique_ptr<WalkMesh>(new WalkMesh(std::move(result), settings));
}

int WalkMesh::PolygonCount() const {
    const dtNavMesh& mesh = *m_detail->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Tile slots that hold no data have no header.
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

std::optional<WalkMeshPoint> WalkMesh::SamplePosition(Vector3 point, float maxDistance) const {
    if (!(maxDistance >= 0.0f) || !IsFinite(point)) {
        return std::nullopt;
    }
    // An infinite maxDistance is allowed and ends up at this limit.
    const float reach = std::min(maxDistance, kLargestSearch);
    std::optional<WalkMeshPoint> found =
        Nearest(*m_detail->query, m_detail->filter, point, {reach, reach, reach});
    // The search covers a box, whose corners lie farther out than `reach`: with a reach of 1, a
    // point offset by 0.9 in both x and z is about 1.27 away and is refused.
    if (found && Vector3::Distance(point, found->position) > reach) {
        return std::nullopt;
    }
    return found;
}

std::optional<WalkMeshPoint> WalkMesh::Locate(Vector3 point) const {
    if (!IsFinite(point)) {
        return std::nullopt;
    }
    // Has no distance test after it, unlike SamplePosition: a point anywhere in the box is taken.
    return Nearest(*m_detail->query, m_detail->filter, point, m_detail->locateExtents);
}

WalkPath WalkMesh::FindPath(Vector3 from, Vector3 to) const {
    // Returned untouched whenever no route can be given; callers see that as an invalid path.
    WalkPath path;
    const std::optional<WalkMeshPoint> start = Locate(from);
    const std::optional<WalkMeshPoint> end = Locate(to);
    if (!start || !end) {
        return path;
    }
    // The search writes to the query's node pool although this method is const, so two threads
    // must not search the same mesh at once.
    dtNavMeshQuery& query = *m_detail->query;
    std::array<dtPolyRef, kMaxPathPolygons> polygons{};
    int polygonCount = 0;
    const dtStatus found =
        query.findPath(static_cast<dtPolyRef>(start->polygon), static_cast<dtPolyRef>(end->polygon),
                       Raw(start->position), Raw(end->position), &m_detail->filter, polygons.data(),
                       &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) {
        return path;
    }
    // Detour also succeeds when the goal cannot be reached and then returns the way to the nearest
    // polygon it found. Checking the last polygon also catches a route cut off by the array size.
    const bool complete = polygons[static_cast<std::size_t>(polygonCount - 1)] == end->polygon &&
                          !dtStatusDetail(found, DT_PARTIAL_RESULT);
    Vector3 target = end->position;
    if (!complete) {
        // Pulls the goal onto the last polygon reached, so that the corners end within the route
        // and not at a point beyond it.
        query.closestPointOnPoly(polygons[static_cast<std::size_t>(polygonCount - 1)],
                                 Raw(end->position), &target.x, nullptr);
    }
    std::array<Vector3, kMaxPathPolygons> corners;
    int cornerCount = 0;
    // Pulls the route through the polygons taut into corners. The first is the start itself, which
    // is why WalkAgent::SetPath begins with the second.
    if (dtStatusFailed(query.findStraightPath(Raw(start->position), Raw(target), polygons.data(),
                                              polygonCount, &corners[0].x, nullptr, nullptr,
                                              &cornerCount, kMaxPathPolygons)) ||
        cornerCount == 0) {
        return path;
    }
    path.status = complete ? WalkPathStatus::Complete : WalkPathStatus::Partial;
    path.corners.assign(corners.begin(), corners.begin() + cornerCount);
    return path;
}

// Walks across neighbouring polygons towards `to` and stays within the mesh border, so the result
// can fall short of it. `from` has to come from this same mesh; WalkAgent makes sure of that by
// comparing versions.
WalkMeshPoint WalkMesh::MoveAlongSurface(const WalkMeshPoint& from, Vector3 to) const {
    if (!from.IsValid() || !IsFinite(to)) {
        return from;
    }
    constexpr int kMaxVisited = 16;
    std::array<dtPolyRef, kMaxVisited> visited{};
    int visitedCount = 0;
    WalkMeshPoint result;
    const dtNavMeshQuery& query = *m_detail->query;
    if (dtStatusFailed(query.moveAlongSurface(
            static_cast<dtPolyRef>(from.polygon), Raw(from.position), Raw(to), &m_detail->filter,
            &result.position.x, visited.data(), &visitedCount, kMaxVisited)) ||
        visitedCount == 0) {
        // A failed move leaves the walker where it was, still with a valid polygon.
        return from;
    }
    // The last polygon visited is the one the result lies on, and the next move starts from it.
    result.polygon = visited[static_cast<std::size_t>(visitedCount - 1)];
    // Detour's move does not fit y to the ground, so the height is read from the detail mesh. When
    // that fails, the y of the move is kept.
    float height = result.position.y;
    if (dtStatusSucceed(query.getPolyHeight(static_cast<dtPolyRef>(result.polygon),
                                            Raw(result.position), &height))) {
        result.position.y = height;
    }
    return result;
}

} // namespace Tovel::Engine
