#pragma once
// Reads PNG files back for tests (screenshots, kept frames) with libpng's simplified API.
#include <SDL.h>

#include <filesystem>

namespace slant {

// A new SDL_PIXELFORMAT_RGBA32 surface (bytes R, G, B, A) holding the picture in `file`, or
// null with SDL_GetError() saying why when it cannot be read as a PNG. Free with
// SDL_FreeSurface.
SDL_Surface* LoadPng(const std::filesystem::path& file);

}  // namespace slant
