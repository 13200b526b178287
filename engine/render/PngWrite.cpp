#include "engine/render/PngWrite.h"

#include <png.h>

#include <cstring>

namespace slant {

std::string WritePngBgra(const std::filesystem::path& path, const std::uint8_t* pixels, int width, int height,
                         int pitch) {
  if (!pixels || width <= 0 || height <= 0 || pitch < width * 4)
    return "no pixels to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // 8-bit sRGB samples go into the file as they are: no gamma or alpha processing.
  image.format = PNG_FORMAT_BGRA;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, pixels, pitch, nullptr);
  std::string reason = ok ? std::string() : std::string(image.message);
  if (!ok && reason.empty()) reason = "libpng gave no reason";
  png_image_free(&image);
  return reason;
}

}  // namespace slant
