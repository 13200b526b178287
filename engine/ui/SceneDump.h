#pragma once
// SceneDump: writes every object of the loaded scenes as one JSON object per line, so a
// scene can be inspected from outside (the executable's `dump` command and tests).
//
// Objects come depth first: roots in creation order, each followed by its children.
// Every line holds
//   path        names from the root joined by "/"
//   name, tag
//   active      the object's own active flag
//   shown       active together with all its parents
//   pos         world position [x, y, z]
//   rot         orientation as [x, y, z] angles in degrees
//   components  class names, in the order they were added
// and, where the object has them:
//   rect           a UI element's rectangle in canvas pixels [x, y, width, height]: from the
//                  canvas's top-left corner, y down, as laid out (mirrored included)
//   text, fits     a label's text and whether it fits its rectangle as drawn
//   interactable   a button's flag
//   drawn, tint    a sprite's drawing switch and its colour as [r, g, b, a] from 0 to 1
// Strings are JSON strings (UTF-8; every ill-formed part becomes U+FFFD); numbers that
// are not finite are written as null.
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Status.h"

namespace slant {

void DumpScene(Runtime& runtime, std::ostream& out);
// Writes the dump to `file`, replacing a regular file there atomically (never a folder, a
// FIFO, a device or a link, and no missing folder is made). Fails, saying why, when it
// cannot.
Status DumpSceneToFile(Runtime& runtime, const std::filesystem::path& file);

}  // namespace slant
