#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/ShapeGeometry.h"

namespace slant {

namespace {

// The largest offscreen side, in pixels (a 16384 × 16384 surface is a gigabyte).
constexpr int kMaxOffscreenSide = 16384;

// Sets `n` pixels from `p` to `v`, sixteen bytes a store where the compiler allows.
void FillPixels(std::uint32_t* p, int n, std::uint32_t v) {
  int i = 0;
#if defined(__GNUC__)
  typedef std::uint32_t Quad __attribute__((vector_size(16)));
  const Quad q = {v, v, v, v};
  for (; i + 16 <= n; i += 16) {
    std::memcpy(p + i, &q, sizeof q);
    std::memcpy(p + i + 4, &q, sizeof q);
    std::memcpy(p + i + 8, &q, sizeof q);
    std::memcpy(p + i + 12, &q, sizeof q);
  }
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, &q, sizeof q);
#endif
  for (; i < n; ++i) p[i] = v;
}

// From `x`, replaces the pixels equal to `from` with `to` until the first other pixel or
// `end`; returns where it stopped. Four pixels a step where the compiler allows.
int ReplaceRun(std::uint32_t* row, int x, int end, std::uint32_t from, std::uint32_t to) {
#if defined(__GNUC__)
  typedef std::uint32_t Quad __attribute__((vector_size(16)));
  const Quad in = {from, from, from, from}, out = {to, to, to, to};
  while (x + 16 <= end) {
    Quad v0, v1, v2, v3;
    std::memcpy(&v0, row + x, sizeof v0);
    std::memcpy(&v1, row + x + 4, sizeof v1);
    std::memcpy(&v2, row + x + 8, sizeof v2);
    std::memcpy(&v3, row + x + 12, sizeof v3);
    const Quad same = (v0 == in) & (v1 == in) & (v2 == in) & (v3 == in);
    if (!(same[0] & same[1] & same[2] & same[3])) break;
    std::memcpy(row + x, &out, sizeof out);
    std::memcpy(row + x + 4, &out, sizeof out);
    std::memcpy(row + x + 8, &out, sizeof out);
    std::memcpy(row + x + 12, &out, sizeof out);
    x += 16;
  }
  while (x + 4 <= end) {
    Quad v;
    std::memcpy(&v, row + x, sizeof v);
    const Quad same = v == in;
    if (!(same[0] & same[1] & same[2] & same[3])) break;
    std::memcpy(row + x, &out, sizeof out);
    x += 4;
  }
#endif
  while (x < end && row[x] == from) row[x++] = to;
  return x;
}

}  // namespace

// The surface's pixels and the frame's clear, held back row by row.
struct OffscreenRenderer::Rows {
  std::uint32_t* pixels = nullptr;  // the surface's first row, ARGB8888
  int pitch = 0;                    // pixels from one row to the next
  int width = 0, height = 0;
  SDL_Rect clip{};  // the drawing limits, within the surface
  bool clipped = false;
  bool clearPending = false;
  std::uint32_t clearPixel = 0;
  std::vector<std::uint8_t> rowDone;  // per row, while the clear is held back: cleared or covered
  int rowsLeft = 0;                   // rows not yet cleared or covered

  std::uint32_t Pixel(Color c) const {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
  }

  // Before SDL draws anything: the rows still waiting for the clear get it now.
  void ResolveClear() {
    if (!clearPending) return;
    clearPending = false;
    for (int y = 0; y < height; ++y)
      if (!rowDone[static_cast<std::size_t>(y)])
        FillPixels(pixels + static_cast<std::ptrdiff_t>(y) * pitch, width, clearPixel);
  }

  // Narrows the pixel span x0 .. x1-1 of rows y0 .. y1-1 to the clip rectangle (or the
  // surface); false when nothing of it is left.
  bool ClipSpan(int& x0, int& y0, int& x1, int& y1) const {
    const SDL_Rect lim = clipped ? clip : SDL_Rect{0, 0, width, height};
    x0 = std::max(x0, lim.x);
    y0 = std::max(y0, lim.y);
    x1 = std::min(x1, lim.x + lim.w);
    y1 = std::min(y1, lim.y + lim.h);
    return x0 < x1 && y0 < y1;
  }

  // Blends `c` over pixels x0 .. x1-1 of rows y0 .. y1-1 (clipped) exactly as SDL's
  // blended fill of an ARGB8888 surface does: the colour premultiplied by its alpha, the
  // pixel's channels scaled by 255 - alpha, each product divided by 255 and truncated.
  // Flat art has long runs of one pixel value, so the last result is reused while the
  // pixel repeats.
  void BlendRows(int x0, int y0, int x1, int y1, Color c) {
    if (!ClipSpan(x0, y0, x1, y1)) return;
    const std::uint32_t a = c.a, inva = 255 - a;
    const std::uint32_t r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
    std::uint32_t lastIn = 0, lastOut = 0;
    bool known = false;
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      if (clearPending && !rowDone[static_cast<std::size_t>(y)]) {
        rowDone[static_cast<std::size_t>(y)] = 1;
        FillPixels(row, width, clearPixel);
        if (--rowsLeft == 0) clearPending = false;
      }
      for (int x = x0; x < x1;) {
        const std::uint32_t p = row[x];
        if (!known || p != lastIn) {
          known = true;
          lastIn = p;
          const std::uint32_t sa = inva * (p >> 24) / 255 + a, sr = inva * ((p >> 16) & 0xFF) / 255 + r,
                              sg = inva * ((p >> 8) & 0xFF) / 255 + g, sb = inva * (p & 0xFF) / 255 + b;
          lastOut = sa << 24 | sr << 16 | sg << 8 | sb;
        }
        row[x++] = lastOut;
        x = ReplaceRun(row, x, x1, lastIn, lastOut);
      }
    }
  }

  // Fills pixels x0 .. x1-1 of rows y0 .. y1-1 (clipped) with `pixel`, as SDL's fill of
  // that rectangle without blending would.
  void FillRows(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    if (!ClipSpan(x0, y0, x1, y1)) return;
    const bool wholeRow = x0 == 0 && x1 == width;
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      if (clearPending && !rowDone[static_cast<std::size_t>(y)]) {
        rowDone[static_cast<std::size_t>(y)] = 1;
        if (!wholeRow) FillPixels(row, width, clearPixel);
        if (--rowsLeft == 0) clearPending = false;
      }
      FillPixels(row + x0, x1 - x0, pixel);
    }
  }
};

OffscreenRenderer::OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* store)
    : SdlRenderer(renderer, surface, store), rows_(std::make_unique<Rows>()) {
  Rows& m = *rows_;
  m.pixels = static_cast<std::uint32_t*>(surface->pixels);
  m.pitch = surface->pitch / 4;
  m.width = surface->w;
  m.height = surface->h;
  m.rowDone.assign(static_cast<std::size_t>(surface->h), 0);
}

OffscreenRenderer::~OffscreenRenderer() = default;

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("render: offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not a size");
    return nullptr;
  }
  if (width > kMaxOffscreenSide || height > kMaxOffscreenSide) {
    Debug::LogError("render: offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is larger than " + std::to_string(kMaxOffscreenSide) + " pixels a side");
    return nullptr;
  }
  // The pixels come zeroed from calloc, which takes fresh pages from the system as they
  // are (SDL's own surface would clear them all once more before the first frame does).
  void* store = std::calloc(static_cast<std::size_t>(height), static_cast<std::size_t>(width) * 4);
  SDL_Surface* s =
      store ? SDL_CreateRGBSurfaceWithFormatFrom(store, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888)
            : nullptr;
  if (!s) {
    Debug::LogError(std::string("render: could not create an offscreen surface (") +
                    (store ? SDL_GetError() : "out of memory") + ")");
    std::free(store);
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Debug::LogError(std::string("render: could not create a software renderer (") + SDL_GetError() + ")");
    SDL_FreeSurface(s);
    std::free(store);
    return nullptr;
  }
  return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(r, s, store));
}

void OffscreenRenderer::BeforeSdlDraws() const { rows_->ResolveClear(); }

void OffscreenRenderer::Clear(Color c) {
  if (painting()) {
    SdlRenderer::Clear(c);
    return;
  }
  Rows& m = *rows_;
  m.clearPending = true;
  m.clearPixel = m.Pixel(c);
  std::fill(m.rowDone.begin(), m.rowDone.end(), std::uint8_t{0});
  m.rowsLeft = m.height;
}

void OffscreenRenderer::FillShape(const ShapeDraw& shape) {
  if (shape.color.a == 0) return;
  // Inside a layer's texture everything goes through SDL.
  if (painting()) {
    SdlRenderer::FillShape(shape);
    return;
  }
  Rows& m = *rows_;
  const bool opaque = shape.color.a == 255;
  // An unturned rectangle: the pixels SDL's software fill of it covers (truncated corner
  // and size).
  if (shape.kind == ShapeKind::Rect && std::fmod(shape.rotation, 90.0f) == 0.0f) {
    const bool quarter = std::fmod(std::fabs(shape.rotation), 180.0f) == 90.0f;
    const float w = std::fabs(quarter ? shape.size.y : shape.size.x),
                h = std::fabs(quarter ? shape.size.x : shape.size.y);
    const SDL_FRect rect{shape.centre.x - w * 0.5f, shape.centre.y - h * 0.5f, w, h};
    SDL_RenderFlush(sdlRenderer());
    const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    const int x1 = x + std::max(static_cast<int>(rect.w), 1), y1 = y + std::max(static_cast<int>(rect.h), 1);
    if (opaque)
      m.FillRows(x, y, x1, y1, m.Pixel(shape.color));
    else
      m.BlendRows(x, y, x1, y1, shape.color);
    return;
  }
  if (!shapesAsRows()) {
    SdlRenderer::FillShape(shape);
    return;
  }
  const std::vector<PixelSpan>& spans = ShapeSpans(shape, m.width, m.height);
  SDL_RenderFlush(sdlRenderer());
  const std::uint32_t pixel = m.Pixel(shape.color);
  for (const PixelSpan& sp : spans) {
    const int x1 = sp.x0 + std::max(sp.x1 - sp.x0, 1), y1 = sp.y + std::max(sp.rows, 1);
    if (opaque)
      m.FillRows(sp.x0, sp.y, x1, y1, pixel);
    else
      m.BlendRows(sp.x0, sp.y, x1, y1, shape.color);
  }
}

void OffscreenRenderer::SetClip(Rect clip) {
  SdlRenderer::SetClip(clip);
  if (painting()) return;
  Rows& m = *rows_;
  const PixelRect p = ClipPixels(clip, {});
  const SDL_Rect r{p.x, p.y, p.w, p.h}, all{0, 0, m.width, m.height};
  m.clipped = true;
  if (!SDL_IntersectRect(&r, &all, &m.clip)) m.clip = {0, 0, 0, 0};
}

void OffscreenRenderer::ResetClip() {
  SdlRenderer::ResetClip();
  if (!painting()) rows_->clipped = false;
}

}  // namespace slant
