/*
 * Decodes a PNG file into a new 32-bit RGBA surface in two stages: libpng first reads the header,
 * so the size can be checked against the limit, and only then is the surface allocated and the
 * pixels decoded straight into it. Each failure path releases the libpng state and returns null.
 */
#include "engine/testing/PngRead.h"

#include <png.h>

#include <cstring>
#include <string>

namespace slant {

namespace {

// Larger pictures than any screen the game draws are refused before a byte is decoded.
constexpr png_uint_32 kMaxSide = 16384;

}  // namespace

SDL_Surface* LoadPng(const std::filesystem::path& file) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    SDL_SetError("%s: %s", file.c_str(), image.message);
    png_image_free(&image);
    return nullptr;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    SDL_SetError("%s: %ux%u is not a picture size this reads", file.c_str(), image.width, image.height);
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  // SDL has already set its own error here, so none is written over it.
  if (!s) {
    png_image_free(&image);
    return nullptr;
  }
  // The stride counts components, which are one byte each in this format, so SDL's pitch in bytes
  // fits as it is.
  if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
    SDL_SetError("%s: %s", file.c_str(), image.message);
    png_image_free(&image);
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

}  // namespace slant
