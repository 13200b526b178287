#pragma once
// Screenshots as PNG files, written with libpng's simplified API.
#include <cstdint>
#include <filesystem>
#include <string>

namespace slant {

// Writes `width` × `height` pixels, each four bytes B, G, R, A in memory order (SDL's
// SDL_PIXELFORMAT_BGRA32), rows `pitch` bytes apart, to `path` as an 8-bit RGBA PNG. Returns
// an empty string when the file is written, else why it was not (a half-written file is
// removed).
std::string WritePngBgra(const std::filesystem::path& path, const std::uint8_t* pixels, int width, int height,
                         int pitch);

}  // namespace slant
