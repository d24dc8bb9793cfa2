/*
 * Encodes an image as PNG in memory and only then writes the bytes out, so a failed encoding does
 * not touch the file at the path.
 */
#include "frontend/screenshot.h"

#include "engine/platform/atomic_file.h"

#include <stb_image_write.h>

namespace Tovel::Frontend {

bool WritePng(const Engine::Image& image, const std::filesystem::path& path, std::string& error) {
    if (!image.Valid()) {
        error = "no picture to write";
        return false;
    }
    std::string bytes;
    // The encoder may hand over its output in several pieces; the context is the string that
    // collects them.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // Four bytes a pixel, with rows width * 4 bytes apart and no padding.
    if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0) {
        error = "PNG encoding failed";
        return false;
    }
    const Engine::FileWriteResult written = Engine::WriteFileAtomically(path, bytes);
    if (!written) {
        error = written.error;
        return false;
    }
    return true;
}

} // namespace Tovel::Frontend
