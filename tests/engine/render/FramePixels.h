// Every pixel of a software renderer's frame, row after row, for comparing two drawings.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/SdlRenderer.h"

namespace slant {

inline std::vector<Uint32> FramePixels(const SdlRenderer& r) {
  SDL_Surface* s = r.surface();
  std::vector<Uint32> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

}  // namespace slant
