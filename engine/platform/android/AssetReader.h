#pragma once
// Reading the app's packaged files through SDL's file functions. On Android SDL_RWFromFile
// reads a relative path from the APK's assets; elsewhere it reads the file system, so the
// same reader is exercised on the desktop. It is for the app's own packaged files (the
// assets are never a pipe or a device); files from outside go through ReadRegularFile.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Resources.h"

namespace slant {

struct AssetRead {
  std::optional<std::string> text;  // the whole file, when it could be read
  bool missing = false;             // nothing by that name
  std::string problem;              // why it could not be read, for the log
};

// Reads all of `path` when it holds at most `limit` bytes; a read that stops short fails.
AssetRead ReadAsset(const std::string& path, std::size_t limit);

// A resource reader for Resources::SetFileReader: files under `folder` ("" for the top
// of the assets), read with ReadAsset within kMaxResourceBytes; problems are logged.
Resources::FileReader AssetResourceReader(std::string folder);

}  // namespace slant
