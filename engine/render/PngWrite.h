#pragma once
// Screenshots as PNG files, encoded with libpng's simplified API and written atomically:
// a path that names anything but a regular file, or lies in a folder that does not exist,
// is refused, and a failed write leaves what was at the path as it was.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Status.h"

namespace slant {

// Writes `width` × `height` pixels, each four bytes B, G, R, A in memory order (SDL's
// SDL_PIXELFORMAT_BGRA32), rows `pitch` bytes apart, to `path` as an 8-bit RGBA PNG. Fails,
// saying why, when the file cannot be written.
Status WritePngBgra(const std::filesystem::path& path, const std::uint8_t* pixels, int width, int height, int pitch);

}  // namespace slant
