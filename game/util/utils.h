#pragma once

#include "engine/render/mesh.h"

#include <cstdint>
#include <filesystem>

namespace Tovel::Helpers::Utils {

// Whether the layer's bit is set in the mask; false for a layer outside 0..31.
bool Contains(std::int32_t mask, int layer);

// (x mod m + m) mod m: the remainder in 0..m-1 for a positive m (Mod(-1, 5) is 4), in m+1..0
// for a negative one. A modulo of 0 is logged and gives 0.
int Mod(int x, int modulo);

// Writes the mesh as OFF text: "OFF", the vertex, triangle and index counts, one "x y z" line
// per vertex (numbers always with a point), one "3 a b c" line per triangle. The file is
// replaced atomically; false, with the reason logged, when it cannot be written.
bool SaveMeshInFile(const Engine::Mesh& msh, const std::filesystem::path& file_path);

} // namespace Tovel::Helpers::Utils
