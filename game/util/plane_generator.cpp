/*
 * Builds a flat square grid and puts it on the component's own object. Reset fills the two
 * handles, the three-argument GenerateMesh applies the shared mesh, material and height, and the
 * static GenerateMesh computes the geometry from its arguments alone. Vertices stay at y 0 and the
 * height goes into the transform, so planes of different heights can share one mesh.
 */
#include "game/util/plane_generator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Tovel {

void PlaneGenerator::Reset() {
    m_meshRenderer = GetComponent<Engine::MeshRenderer>();
    m_meshFilter = GetComponent<Engine::MeshFilter>();
}

void PlaneGenerator::GenerateMesh() {
    GenerateMesh(m_size, m_subdivisions, m_height);
}

// Reads the handles without looking the components up, so Reset or an assignment must have filled
// them first.
void PlaneGenerator::GenerateMesh(float size, int subdivisions, float height) {
    Engine::MeshFilter* filter = m_meshFilter.Get();
    Engine::MeshRenderer* renderer = m_meshRenderer.Get();
    if (filter == nullptr || renderer == nullptr) {
        Engine::Log::Error("PlaneGenerator on '" + GetGameObject().GetName() +
                           "' has no mesh filter or renderer");
        return;
    }
    // Level loads make the same floor again: one mesh per size and subdivisions.
    const std::string key = Engine::RenderSystem::SharedMeshKey(
        "generated plane", {size, static_cast<float>(subdivisions)});
    // The lambda borrows size and subdivisions by reference, so it must not outlive this call.
    filter->SetMesh(Engine::RenderSystem::Of(GetEngine()).SharedMesh(key, [&] {
        return GenerateMesh(size, subdivisions);
    }));
    renderer->SetMaterial(mat);
    const Engine::Vector3 position = GetTransform().GetPosition();
    GetTransform().SetPosition({position.x, height, position.z});
}

Engine::Mesh PlaneGenerator::GenerateMesh(float size, int subdivisions) {
    Engine::Mesh mesh;
    if (subdivisions <= 0) {
        Engine::Log::Error("PlaneGenerator: subdivisions must be at least 1, not " +
                           std::to_string(subdivisions));
        return mesh;
    }
    // 64 bits, so that neither the + 1 nor n * n can overflow. The largest count accepted is
    // 46339, since 46340 squared is 2147395600, just under the int32 limit.
    const std::int64_t n = static_cast<std::int64_t>(subdivisions) + 1;
    if (n * n > std::numeric_limits<std::int32_t>::max()) {
        Engine::Log::Error("PlaneGenerator: " + std::to_string(subdivisions) +
                           " subdivisions need more vertices than a mesh can index");
        return mesh;
    }
    const auto side = static_cast<std::size_t>(n);
    // Size 10 with 2 subdivisions gives step 5 and half 5, so both axes run through -5, 0 and 5.
    const float step = size / static_cast<float>(subdivisions);
    const float half = size / 2.0f;
    mesh.vertices.reserve(side * side);
    mesh.uv.reserve(side * side);
    for (std::int64_t i = 0; i < n; ++i) {
        for (std::int64_t j = 0; j < n; ++j) {
            mesh.vertices.push_back(
                {step * static_cast<float>(i) - half, 0.0f, step * static_cast<float>(j) - half});
            mesh.uv.push_back({static_cast<float>(i) / static_cast<float>(subdivisions),
                               static_cast<float>(j) / static_cast<float>(subdivisions)});
        }
    }
    mesh.triangles.reserve(static_cast<std::size_t>(subdivisions) * subdivisions * 6);
    const auto s = static_cast<std::int32_t>(subdivisions);
    for (std::int32_t i = 0; i < s; ++i) {
        for (std::int32_t j = 0; j < s; ++j) {
            const std::int32_t k = i * (s + 1) + j;
            // With 2 subdivisions, cell (1, 0) has k = 3 and gives 3, 4, 7 and 3, 7, 6. Swapping
            // two indices of a triangle would turn it face down.
            mesh.triangles.insert(mesh.triangles.end(),
                                  {k, k + 1, k + s + 2, k, k + s + 2, k + s + 1});
        }
    }
    mesh.RecalculateNormals();
    return mesh;
}

} // namespace Tovel
