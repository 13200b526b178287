#include "engine/render/PngWrite.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "engine/core/AtomicFile.h"

namespace slant {

Status WritePngBgra(const std::filesystem::path& path, const std::uint8_t* pixels, int width, int height, int pitch) {
  if (!pixels || width <= 0 || height <= 0 || pitch < width * 4)
    return Status::Failure("no pixels to write (" + std::to_string(width) + "x" + std::to_string(height) + ")");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // 8-bit sRGB samples go into the file as they are: no gamma or alpha processing.
  image.format = PNG_FORMAT_BGRA;
  // Encoded in memory first (libpng's own file writer removes whatever is at the path when
  // it fails), then written as the store is: a temporary file renamed over the target.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> png;
  int ok = png_image_write_to_memory(&image, nullptr, &size, 0, pixels, pitch, nullptr);
  if (ok) {
    png.resize(size);
    ok = png_image_write_to_memory(&image, png.data(), &size, 0, pixels, pitch, nullptr);
  }
  std::string reason = ok ? std::string() : std::string(image.message);
  if (!ok && reason.empty()) reason = "libpng gave no reason";
  png_image_free(&image);
  if (!ok) return Status::Failure(reason);
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), size));
}

}  // namespace slant
