/*
 * Small stateless helpers: a layer mask test, a remainder that takes the sign of its modulo, and a
 * mesh export to text.
 */
#include "game/util/utils.h"

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"

#include <charconv>
#include <string>

namespace Tovel::Helpers::Utils {

namespace {

// to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes no
// terminator, so written.ptr marks the end.
void AppendFloat(std::string& out, float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

} // namespace

bool Contains(std::int32_t mask, int layer) {
    if (layer < 0 || layer > 31) {
        return false;
    }
    // Shifting by 32 or more is undefined, hence the range check; the unsigned cast lets layer 31
    // be read like the other bits.
    return (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

int Mod(int x, int modulo) {
    if (modulo == 0) {
        Engine::Log::Error("Utils.Mod: the modulo is 0");
        return 0;
    }
    // Every remainder by 1 or -1 is 0; INT_MIN % -1 would overflow.
    if (modulo == 1 || modulo == -1) {
        return 0;
    }
    // The same as (x % m + m) % m, without the sum that can overflow.
    int r = x % modulo;
    // Mod(7, -3) starts with r = 1, whose sign differs from the modulo's, and ends at -2. The two
    // have opposite signs here, so the sum cannot overflow.
    if (r != 0 && ((r < 0) != (modulo < 0))) {
        r += modulo;
    }
    return r;
}

bool SaveMeshInFile(const Engine::Mesh& msh, const std::filesystem::path& file_path) {
    // Whole triangles only: 24 indices give 8 face lines, and one or two left over get none.
    const std::size_t triangleCount = msh.triangles.size() / 3;
    std::string text = "OFF\n";
    text += std::to_string(msh.vertices.size()) + " " + std::to_string(triangleCount) + " " +
            std::to_string(msh.triangles.size()) + "\n";
    for (const Engine::Vector3& v : msh.vertices) {
        AppendFloat(text, v.x);
        text += ' ';
        AppendFloat(text, v.y);
        text += ' ';
        AppendFloat(text, v.z);
        text += '\n';
    }
    for (std::size_t t = 0; t < triangleCount; ++t) {
        text += "3 " + std::to_string(msh.triangles[3 * t]) + " " +
                std::to_string(msh.triangles[3 * t + 1]) + " " +
                std::to_string(msh.triangles[3 * t + 2]) + "\n";
    }
    if (const Engine::FileWriteResult result = Engine::WriteFileAtomically(file_path, text);
        !result) {
        Engine::Log::Error("SaveMeshInFile: cannot write " + file_path.string() + ": " +
                           result.error);
        return false;
    }
    return true;
}

} // namespace Tovel::Helpers::Utils
