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

// Copies `n` pixels of a texture from `src` over `dst` as SDL's blended copy of an
// ARGB8888 texture does on this processor (its MMX path): a transparent pixel leaves the
// destination, an opaque one replaces it, any other blends: each channel of the source
// times its alpha, and of the destination times 255 - alpha, each product shifted down
// by 8 and the two added (the alpha channel takes 255 × alpha for its source part).
// Four pixels a step where the compiler allows.
void BlendPixels(std::uint32_t* dst, const std::uint32_t* src, int n) {
  int i = 0;
#if defined(__GNUC__)
  // Red and blue, and green and alpha, as pairs of 16-bit lanes per pixel: each product
  // of a channel and an alpha fits its lane.
  typedef std::uint32_t Pixels __attribute__((vector_size(16)));
  typedef std::uint16_t Lanes __attribute__((vector_size(16)));
  typedef std::int32_t Mask __attribute__((vector_size(16)));
  const Pixels pair = {0x00FF00FF, 0x00FF00FF, 0x00FF00FF, 0x00FF00FF};
  const Pixels alphaPart = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000};
  const auto lanes = [](Pixels v) { return reinterpret_cast<Lanes>(v); };
  const auto pixels = [](Lanes v) { return reinterpret_cast<Pixels>(v); };
  for (; i + 4 <= n; i += 4) {
    Pixels sv, dv;
    std::memcpy(&sv, src + i, sizeof sv);
    std::memcpy(&dv, dst + i, sizeof dv);
    const Pixels a = sv >> 24;
    const Pixels a2 = a | (a << 16), inv2 = pair - a2;
    const Lanes rb = ((lanes(sv & pair) * lanes(a2)) >> 8) + ((lanes(dv & pair) * lanes(inv2)) >> 8);
    const Lanes ga =
        ((lanes((sv >> 8) & pair) * lanes(a | alphaPart)) >> 8) + ((lanes((dv >> 8) & pair) * lanes(inv2)) >> 8);
    Pixels out = pixels(rb) | (pixels(ga) << 8);
    const Pixels clear = reinterpret_cast<Pixels>(static_cast<Mask>(a == 0));
    const Pixels solid = reinterpret_cast<Pixels>(static_cast<Mask>(a == 255));
    out = (out & ~(clear | solid)) | (dv & clear) | (sv & solid);
    std::memcpy(dst + i, &out, sizeof out);
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t s = src[i], d = dst[i];
    const std::uint32_t a = s >> 24, inva = 255 - a;
    if (a == 0) continue;
    if (a == 255) {
      dst[i] = s;
      continue;
    }
    const std::uint32_t oa = ((a * 255) >> 8) + (((d >> 24) * inva) >> 8);
    const std::uint32_t orr = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * inva) >> 8);
    const std::uint32_t og = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * inva) >> 8);
    const std::uint32_t ob = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * inva) >> 8);
    dst[i] = oa << 24 | orr << 16 | og << 8 | ob;
  }
}

// In a texture's note, opaque runs at least this long are copied, and transparent ones
// skipped; shorter ones go with the pixels around them through BlendPixels.
constexpr int kLongRun = 8;

// Texture notes kept at most; a frame drawing more textures than this copies the rest
// through SDL.
constexpr std::size_t kTextureNotes = 64;
// The most bytes the notes may hold together; a texture whose note would pass it is
// copied through SDL.
constexpr std::size_t kNoteBytes = std::size_t{4} << 20;
// In a texture's user data: no room to note it (it is left to SDL while its pixels last).
constexpr std::uintptr_t kLeftToSdl = kTextureNotes + 1;
// The most texture pixels a frame reads back to note (besides the first texture it notes).
constexpr std::size_t kNotedPixelsPerFrame = std::size_t{1} << 16;

}  // namespace

// What the renderer knows of one texture's pixels: per row, its runs to copy (long runs
// of opaque pixels) and to blend (the rest, less long transparent runs, which are
// skipped), and their pixels.
struct OffscreenRenderer::TextureNote {
  SDL_Texture* texture = nullptr;  // nullptr: a free note
  int width = 0, height = 0;
  std::uint64_t lastFrame = 0;
  enum class Kind : std::uint8_t { Copy, Blend };
  struct Run {
    std::uint16_t x = 0, length = 0;
    std::uint32_t at = 0;  // its first pixel in `pixels`
    Kind kind = Kind::Copy;
  };
  std::vector<Run> runs;
  std::vector<std::uint32_t> rowRuns;  // height + 1: row y's runs are rowRuns[y] .. rowRuns[y + 1] - 1
  std::vector<std::uint32_t> pixels;

  // The bytes its storage holds.
  std::size_t Bytes() const {
    return pixels.capacity() * sizeof(std::uint32_t) + runs.capacity() * sizeof(Run) +
           rowRuns.capacity() * sizeof(std::uint32_t);
  }
  // Lets its storage go.
  void Release() {
    texture = nullptr;
    std::vector<Run>().swap(runs);
    std::vector<std::uint32_t>().swap(rowRuns);
    std::vector<std::uint32_t>().swap(pixels);
  }

  // Notes the texture's pixels, `rows` of `w` (ARGB8888, packed).
  void Take(const std::uint32_t* rows, int w, int h) {
    width = w;
    height = h;
    runs.clear();
    pixels.clear();
    rowRuns.assign(static_cast<std::size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = rows + static_cast<std::ptrdiff_t>(y) * w;
      rowRuns[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(runs.size());
      int mixedFrom = -1;  // the start of the blended run being gathered
      const auto endMixed = [&](int at) {
        if (mixedFrom < 0) return;
        // Whole steps of four where the row has room, forward or back: the pixels it takes
        // in are transparent ones, which blending leaves alone, or opaque ones, which it
        // copies as their own run does.
        const int whole = (at - mixedFrom + 3) / 4 * 4;
        if (whole <= w) {
          at = mixedFrom + whole;
          if (at > w) {
            mixedFrom -= at - w;
            at = w;
          }
        }
        runs.push_back({static_cast<std::uint16_t>(mixedFrom), static_cast<std::uint16_t>(at - mixedFrom),
                        static_cast<std::uint32_t>(pixels.size()), Kind::Blend});
        pixels.insert(pixels.end(), row + mixedFrom, row + at);
        mixedFrom = -1;
      };
      for (int x = 0; x < w;) {
        // The run of pixels with the same kind of alpha (none, full, partial) from x.
        const std::uint32_t a = row[x] >> 24;
        const int kind = a == 0 ? 0 : (a == 255 ? 1 : 2);
        int end = x + 1;
        // Texts are mostly transparent: those runs are passed over four pixels a step.
        if (kind == 0)
          while (end + 4 <= w && ((row[end] | row[end + 1] | row[end + 2] | row[end + 3]) >> 24) == 0) end += 4;
        while (end < w) {
          const std::uint32_t b = row[end] >> 24;
          if ((b == 0 ? 0 : (b == 255 ? 1 : 2)) != kind) break;
          ++end;
        }
        const bool longRun = end - x >= kLongRun || (kind == 0 && (x == 0 || end == w));
        if (kind == 0 && longRun) {
          endMixed(x);
        } else if (kind == 1 && longRun) {
          endMixed(x);
          runs.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end - x),
                          static_cast<std::uint32_t>(pixels.size()), Kind::Copy});
          pixels.insert(pixels.end(), row + x, row + end);
        } else if (mixedFrom < 0) {
          mixedFrom = x;
        }
        x = end;
      }
      endMixed(w);
    }
    rowRuns[static_cast<std::size_t>(h)] = static_cast<std::uint32_t>(runs.size());
  }
};

// The surface's pixels and the frame's clear, held back block by block of each row.
struct OffscreenRenderer::Rows {
  std::uint32_t* pixels = nullptr;  // the surface's first row, ARGB8888
  int pitch = 0;                    // pixels from one row to the next
  int width = 0, height = 0;
  SDL_Rect clip{};  // the drawing limits, within the surface
  bool clipped = false;
  bool clearPending = false;
  std::uint32_t clearPixel = 0;
  // Each row is cut into at most 64 blocks of `blockWidth` pixels (the last one may be
  // shorter); per row, bit b set: block b still owes the clear (not cleared, not covered).
  std::vector<std::uint64_t> owed;
  int blockWidth = 1, blocks = 1;
  std::uint64_t allBlocks = 1;
  int rowsLeft = 0;    // rows owing the clear in some block
  SDL_Rect sdlClip{};  // the clip as SDL was given it

  bool texturesInRows = true;
  std::uint64_t frame = 0;      // counts the frames' clears
  std::size_t notedPixels = 0;  // texture pixels noted in this frame
  std::size_t noteBytes = 0;    // what the notes hold together
  std::vector<TextureNote> notes;
  std::vector<std::uint32_t> readBack;  // a texture's pixels, read to be noted
  SDL_Texture* readTarget = nullptr;    // what they are read through
  int readWidth = 0, readHeight = 0;

  ~Rows() {
    if (readTarget) SDL_DestroyTexture(readTarget);
  }

  std::uint32_t Pixel(Color c) const {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
           static_cast<std::uint32_t>(c.g) << 8 | c.b;
  }

  // Clears the blocks of `row` whose bits are set in `bits`, each stretch of neighbouring
  // blocks in one fill.
  void ClearBlocks(std::uint32_t* row, std::uint64_t bits) const {
    while (bits) {
      const int b = __builtin_ctzll(bits);
      const std::uint64_t from = bits >> b;
      const int n = ~from == 0 ? 64 - b : __builtin_ctzll(~from);
      const int x0 = b * blockWidth, x1 = std::min(width, (b + n) * blockWidth);
      FillPixels(row + x0, x1 - x0, clearPixel);
      bits &= ~Span(b, b + n);
    }
  }

  // Before drawing over pixels x0 .. x1-1 of row y: the blocks there still owing the
  // clear get it, except, when `covered` (an opaque fill replaces every pixel of the
  // span), the blocks wholly inside it, which need none.
  void Settle(int y, std::uint32_t* row, int x0, int x1, bool covered) {
    if (!clearPending) return;
    std::uint64_t& o = owed[static_cast<std::size_t>(y)];
    if (!o) return;
    const int b0 = x0 / blockWidth, b1 = (x1 - 1) / blockWidth;  // the blocks met, inclusive
    const std::uint64_t met = o & Span(b0, b1 + 1);
    if (!met) return;
    std::uint64_t toClear = met;
    if (covered) {
      const int in0 = (x0 + blockWidth - 1) / blockWidth, in1 = x1 >= width ? blocks : x1 / blockWidth;
      toClear &= ~Span(in0, in1);
    }
    ClearBlocks(row, toClear);
    o &= ~met;
    if (!o && --rowsLeft == 0) clearPending = false;
  }

  // Bits b0 .. b1-1.
  static std::uint64_t Span(int b0, int b1) {
    if (b1 <= b0) return 0;
    const std::uint64_t upTo = b1 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << b1) - 1;
    return upTo & ~((std::uint64_t{1} << b0) - 1);
  }

  // Copies rows `sy` .. `sy` + dst.h - 1 of the noted texture to `dst` (clipped; the clear
  // resolved), as SDL's
  // copy of it with blending does: transparent pixels leave what is there, opaque ones
  // replace it, the others blend (BlendPixels).
  void CopyNoted(const TextureNote& n, int sx, int sy, SDL_Rect dst) {
    int x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    if (!ClipSpan(x0, y0, x1, y1)) return;
    // Texture column tx lands on output column tx + dx.
    const int dx = dst.x - sx, dy = dst.y - sy;
    for (int y = y0; y < y1; ++y) {
      const int ty = y - dy;
      if (ty < 0 || ty >= n.height) continue;
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      const std::uint32_t first = n.rowRuns[static_cast<std::size_t>(ty)],
                          last = n.rowRuns[static_cast<std::size_t>(ty) + 1];
      if (first == last) continue;
      for (std::uint32_t i = first; i < last; ++i) {
        const TextureNote::Run& run = n.runs[i];
        const int from = std::max(run.x + dx, x0), to = std::min(run.x + run.length + dx, x1);
        if (from >= to) continue;
        const std::uint32_t* src = n.pixels.data() + run.at + (from - run.x - dx);
        if (run.kind == TextureNote::Kind::Copy)
          std::memcpy(row + from, src, static_cast<std::size_t>(to - from) * 4);
        else
          BlendPixels(row + from, src, to - from);
      }
    }
  }

  // Before SDL draws anything: the rows still waiting for the clear get it now.
  void ResolveClear() {
    if (!clearPending) return;
    clearPending = false;
    for (int y = 0; y < height; ++y)
      if (const std::uint64_t o = owed[static_cast<std::size_t>(y)])
        ClearBlocks(pixels + static_cast<std::ptrdiff_t>(y) * pitch, o);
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
      Settle(y, row, x0, x1, false);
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
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      Settle(y, row, x0, x1, true);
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
  m.blockWidth = (m.width + 63) / 64;
  m.blocks = (m.width + m.blockWidth - 1) / m.blockWidth;
  m.allBlocks = Rows::Span(0, m.blocks);
  m.owed.assign(static_cast<std::size_t>(surface->h), 0);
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
  ++m.frame;
  m.notedPixels = 0;
  m.clearPending = true;
  m.clearPixel = m.Pixel(c);
  std::fill(m.owed.begin(), m.owed.end(), m.allBlocks);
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
  m.sdlClip = r;
  if (!SDL_IntersectRect(&r, &all, &m.clip)) m.clip = {0, 0, 0, 0};
}

void OffscreenRenderer::ResetClip() {
  SdlRenderer::ResetClip();
  if (!painting()) rows_->clipped = false;
}

void OffscreenRenderer::SetBlendTexturesInRows(bool inRows) { rows_->texturesInRows = inRows; }

void OffscreenRenderer::CopyTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
  SDL_Rect from{};
  const TextureNote* note = rows_->texturesInRows && !painting() ? NoteOf(texture, src, from) : nullptr;
  if (!note) {
    SdlRenderer::CopyTexture(texture, src, dst);
    return;
  }
  if (from.w <= 0 || from.h <= 0) return;
  // The copy is not scaled: the part of `dst` the (clipped) source fills.
  const SDL_Rect to{dst.x + (from.x - (src ? src->x : 0)), dst.y + (from.y - (src ? src->y : 0)),
                    std::min(from.w, dst.w), std::min(from.h, dst.h)};
  SDL_RenderFlush(sdlRenderer());
  // As before a copy by SDL, every row owed the clear gets it (the surface then shows the
  // frame so far).
  rows_->ResolveClear();
  rows_->CopyNoted(*note, from.x, from.y, to);
}

const OffscreenRenderer::TextureNote* OffscreenRenderer::NoteOf(SDL_Texture* texture, const SDL_Rect* src,
                                                                SDL_Rect& from) {
  Rows& m = *rows_;
  // Only what SDL's copy blends pixel by pixel with nothing else applied.
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND ||
      SDL_GetTextureAlphaMod(texture, &a) != 0 || a != 255 || SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 ||
      r != 255 || g != 255 || b != 255 || w <= 0 || h <= 0 || w > 65535)
    return nullptr;
  // The part copied: `src` within the texture, as SDL takes it.
  from = {0, 0, w, h};
  if (src && !SDL_IntersectRect(src, &from, &from)) from = {0, 0, 0, 0};
  // A note covers the texture's pixels from its top left corner as far as copies have
  // asked (a text's texture may be larger than its text); its number (from 1) is kept in
  // the texture's user data.
  const int needW = from.x + from.w, needH = from.y + from.h;
  const auto number = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
  TextureNote* mine = nullptr;
  if (number >= 1 && number <= m.notes.size() && m.notes[number - 1].texture == texture) {
    mine = &m.notes[number - 1];
    if (mine->width >= needW && mine->height >= needH) {
      mine->lastFrame = m.frame;
      return mine;
    }
  }
  if (number == kLeftToSdl) return nullptr;
  // Noting reads the texture back: a frame notes only so many pixels, copying the rest
  // through SDL, so that a frame showing many new texts at once does not also read them
  // all back.
  const int noteW = std::max(needW, mine ? mine->width : 0), noteH = std::max(needH, mine ? mine->height : 0);
  // The renderer's first frame (a start-up's) notes nothing.
  const std::size_t pixels = static_cast<std::size_t>(noteW) * static_cast<std::size_t>(noteH);
  if (m.frame <= 1 || (m.notedPixels > 0 && m.notedPixels + pixels > kNotedPixelsPerFrame)) return nullptr;
  if (m.notes.empty()) m.notes.resize(kTextureNotes);
  // Its own note, else a free one, else the one drawn longest ago, unless that was in
  // this frame.
  TextureNote* slot = mine;
  if (!slot) {
    slot = &m.notes.front();
    for (TextureNote& n : m.notes) {
      if (!n.texture) {
        slot = &n;
        break;
      }
      if (n.lastFrame < slot->lastFrame) slot = &n;
    }
    if (slot->texture && slot->lastFrame == m.frame) return nullptr;
  }
  slot->texture = nullptr;
  m.notedPixels += pixels;
  if (noteW <= 0 || noteH <= 0 || !ReadTexture(texture, noteW, noteH)) return nullptr;
  const std::size_t before = slot->Bytes();
  slot->Take(m.readBack.data(), noteW, noteH);
  m.noteBytes = m.noteBytes - std::min(m.noteBytes, before) + slot->Bytes();
  // Past the bound the notes drawn longest ago go, but none drawn in this frame; when
  // that is not enough this texture is left to SDL for as long as its pixels last.
  while (m.noteBytes > kNoteBytes) {
    TextureNote* oldest = nullptr;
    for (TextureNote& n : m.notes)
      if (&n != slot && n.Bytes() > 0 && n.lastFrame < m.frame && (!oldest || n.lastFrame < oldest->lastFrame))
        oldest = &n;
    TextureNote* going = oldest ? oldest : slot;
    m.noteBytes -= std::min(m.noteBytes, going->Bytes());
    going->Release();
    if (going == slot) {
      SDL_SetTextureUserData(texture, reinterpret_cast<void*>(kLeftToSdl));
      return nullptr;
    }
  }
  slot->texture = texture;
  slot->lastFrame = m.frame;
  SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot - m.notes.data()) + 1));
  return slot;
}

bool OffscreenRenderer::ReadTexture(SDL_Texture* texture, int width, int height) {
  Rows& m = *rows_;
  SDL_Renderer* r = sdlRenderer();
  if (!m.readTarget || m.readWidth < width || m.readHeight < height) {
    if (m.readTarget) SDL_DestroyTexture(m.readTarget);
    m.readWidth = std::max(m.readWidth, width);
    m.readHeight = std::max(m.readHeight, height);
    m.readTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m.readWidth, m.readHeight);
    if (!m.readTarget) {
      m.readWidth = m.readHeight = 0;
      return false;
    }
  }
  m.readBack.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (SDL_SetRenderTarget(r, m.readTarget) != 0) return false;
  // Copied unblended, so the target holds the texture's pixels as they are.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect all{0, 0, width, height};
  bool ok = SDL_RenderCopy(r, texture, &all, &all) == 0 &&
            SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, m.readBack.data(), width * 4) == 0;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ok = SDL_SetRenderTarget(r, nullptr) == 0 && ok;
  // A target change drops the clip: put back the one in force.
  if (m.clipped) SDL_RenderSetClipRect(r, &m.sdlClip);
  return ok;
}

}  // namespace slant
