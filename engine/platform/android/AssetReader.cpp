/*
 * Reads a packaged file whole through SDL, or reports why it could not. AssetResourceReader wraps
 * ReadAsset for the resource system, logging each failure except a missing file, which simply
 * gives an empty optional.
 */
#include "engine/platform/android/AssetReader.h"

#include <SDL.h>

#include "engine/core/Debug.h"

namespace slant {

AssetRead ReadAsset(const std::string& path, std::size_t limit) {
  AssetRead out;
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    out.missing = true;
    out.problem = std::string("cannot be opened (") + SDL_GetError() + ")";
    return out;
  }
  const Sint64 size = SDL_RWsize(rw);
  // SDL gives a negative size on failure, so this test must come before the cast to unsigned. A
  // file of exactly `limit` bytes is accepted.
  if (size < 0) {
    out.problem = std::string("has no size (") + SDL_GetError() + ")";
  } else if (static_cast<std::uint64_t>(size) > limit) {
    out.problem = "is larger than " + DescribeSize(limit);
  } else {
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    // One read may return less than was asked for, so reading goes on until the buffer is full.
    // With a size of 10, reads of 6 and then 0 give "stopped after 6 of 10 bytes". An empty file
    // skips the loop and yields an empty string.
    while (got < text.size()) {
      const std::size_t n = SDL_RWread(rw, text.data() + got, 1, text.size() - got);
      if (n == 0) break;
      got += n;
    }
    // One byte more must not come: a file that grew while it was read is not taken whole.
    char extra = 0;
    if (got != text.size())
      out.problem = "stopped after " + std::to_string(got) + " of " + std::to_string(text.size()) + " bytes";
    else if (SDL_RWread(rw, &extra, 1, 1) != 0)
      out.problem = "grew while it was read";
    else
      out.text = std::move(text);
  }
  SDL_RWclose(rw);
  return out;
}

Resources::FileReader AssetResourceReader(std::string folder) {
  return [folder = std::move(folder)](const std::string& fileName) -> std::optional<std::string> {
    const std::string path = folder.empty() ? fileName : folder + "/" + fileName;
    AssetRead read = ReadAsset(path, kMaxResourceBytes);
    if (!read.text && !read.missing) Debug::LogError("resource " + path + " " + read.problem);
    return std::move(read.text);
  };
}

}  // namespace slant
