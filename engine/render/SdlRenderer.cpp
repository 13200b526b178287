#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/PngWrite.h"
#include "engine/render/ShapeGeometry.h"
#include "engine/render/TextCache.h"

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

struct SdlRenderer::Impl {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // owned, offscreen only
  void* surfaceStore = nullptr;    // its pixels, owned (calloc)
  std::unique_ptr<TextCache> text;
  bool software = false;
  bool rows = false;                 // shapes as rows of pixels
  std::vector<Vec2> triangles;       // scratch, reused every shape
  std::vector<SDL_Vertex> vertices;  // scratch, reused every shape
  std::vector<SDL_Rect> rects;       // scratch, reused every shape

  // Offscreen, fills are written straight into the surface's rows (opaque ones with plain
  // stores, where SDL's fill streams past the cache; translucent ones by SDL's own blend
  // arithmetic), and the frame's clear is held back row by row: a row that an opaque
  // fill covers from edge to edge is never cleared.
  std::uint32_t* pixels = nullptr;  // the surface's first row, ARGB8888; nullptr: through SDL
  int pitch = 0;                    // pixels from one row to the next
  int width = 0, height = 0;
  SDL_Rect clip{};  // the drawing limits, within the surface
  bool clipped = false;
  bool painting = false;  // drawing into a layer's texture: everything through SDL
  Vec2 origin;            // output position of what is drawn at (0, 0), while painting
  Vec2 output;            // the output's size, while painting (SDL reports the layer's)
  Vec2 layerSize;         // the layer's size, while painting
  bool clearPending = false;
  std::uint32_t clearPixel = 0;
  std::vector<std::uint8_t> rowDone;  // per row, while the clear is held back: cleared or covered
  int rowsLeft = 0;                   // rows not yet cleared or covered

  // Static layers kept as textures (the banner, say), painted once per version.
  struct Layer {
    const void* key = nullptr;
    std::uint64_t version = 0;
    SDL_Rect box{};
    SDL_Texture* texture = nullptr;
    std::uint64_t lastFrame = 0;
  };
  std::vector<Layer> layers;
  std::uint64_t frame = 0;

  // The rows of the shapes drawn lately: a shape drawn again with the same geometry (a
  // panel, a button, a wall) takes its rows from here instead of building them again.
  struct SpanEntry {
    ShapeDraw shape;  // geometry only (its colour is not part of the rows)
    int width = 0, height = 0;
    std::uint64_t lastFrame = 0;
    std::vector<PixelSpan> spans;
  };
  static constexpr std::size_t kSpanEntries = 96;
  static constexpr std::size_t kSpansReserved = 512;
  std::vector<SpanEntry> spanCache;

  static bool SameGeometry(const ShapeDraw& a, const ShapeDraw& b) {
    return a.kind == b.kind && a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.size.x == b.size.x &&
           a.size.y == b.size.y && a.rotation == b.rotation && a.cornerRadius == b.cornerRadius &&
           a.thickness == b.thickness && a.points == b.points && a.innerRatio == b.innerRatio;
  }
  const std::vector<PixelSpan>& Spans(const ShapeDraw& shape, int w, int h) {
    SpanEntry* oldest = nullptr;
    for (SpanEntry& e : spanCache) {
      if (e.width == w && e.height == h && SameGeometry(e.shape, shape)) {
        e.lastFrame = frame;
        return e.spans;
      }
      if (!oldest || e.lastFrame < oldest->lastFrame) oldest = &e;
    }
    SpanEntry* slot = oldest;
    if (spanCache.empty()) {
      // Every slot at once, each with room for the rows of most shapes, so that shapes met
      // later in play seldom allocate (96 slots of 8 KiB). An unused slot has no size and
      // matches no shape.
      spanCache.resize(kSpanEntries);
      for (SpanEntry& e : spanCache) e.spans.reserve(kSpansReserved);
      slot = &spanCache.front();
    }
    slot->shape = shape;
    slot->width = w;
    slot->height = h;
    slot->lastFrame = frame;
    BuildShapeSpans(shape, w, h, slot->spans);
    return slot->spans;
  }

  ~Impl() {
    for (Layer& l : layers) SDL_DestroyTexture(l.texture);
    text.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    std::free(surfaceStore);
  }
  TextCache& Text() {
    if (!text) text = std::make_unique<TextCache>(renderer);
    return *text;
  }

  bool Direct() const { return pixels && !painting; }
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

  // Blends `c` over pixels x0 .. x1-1 of rows y0 .. y1-1 (clipped) exactly as SDL's
  // blended fill of an ARGB8888 surface does: the colour premultiplied by its alpha, the
  // pixel's channels scaled by 255 - alpha, each product divided by 255 and truncated.
  // Flat art has long runs of one pixel value, so the last result is reused while the
  // pixel repeats.
  void BlendRows(int x0, int y0, int x1, int y1, Color c) {
    const SDL_Rect lim = clipped ? clip : SDL_Rect{0, 0, width, height};
    x0 = std::max(x0, lim.x);
    y0 = std::max(y0, lim.y);
    x1 = std::min(x1, lim.x + lim.w);
    y1 = std::min(y1, lim.y + lim.h);
    if (x0 >= x1 || y0 >= y1) return;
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
    const SDL_Rect lim = clipped ? clip : SDL_Rect{0, 0, width, height};
    x0 = std::max(x0, lim.x);
    y0 = std::max(y0, lim.y);
    x1 = std::min(x1, lim.x + lim.w);
    y1 = std::min(y1, lim.y + lim.h);
    if (x0 >= x1 || y0 >= y1) return;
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

namespace {

void PrepareRenderer(SDL_Renderer* r) { SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND); }

}  // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  PrepareRenderer(impl_->renderer);
  SDL_RendererInfo info{};
  impl_->software = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  impl_->rows = impl_->software;
  SDL_Surface* surf = impl_->surface;
  if (surf && surf->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surf) && surf->pitch % 4 == 0) {
    impl_->pixels = static_cast<std::uint32_t*>(surf->pixels);
    impl_->pitch = surf->pitch / 4;
    impl_->width = surf->w;
    impl_->height = surf->h;
    impl_->rowDone.assign(static_cast<std::size_t>(surf->h), 0);
  }
}
SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool software) {
  if (!window) {
    Debug::LogError("render: no window to draw into");
    return nullptr;
  }
  SDL_Renderer* r = nullptr;
  if (!software) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) Debug::Log(std::string("render: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
  }
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    Debug::LogError(std::string("render: could not create a renderer (") + SDL_GetError() + ")");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->renderer = r;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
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
  auto impl = std::make_unique<Impl>();
  impl->renderer = r;
  impl->surface = s;
  impl->surfaceStore = store;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::SetShapeFill(ShapeFill fill) {
  impl_->rows = fill == ShapeFill::Rows || (fill == ShapeFill::Auto && impl_->software);
}

SDL_Surface* SdlRenderer::surface() const { return impl_->surface; }
SDL_Renderer* SdlRenderer::sdlRenderer() const { return impl_->renderer; }

Vec2 SdlRenderer::outputSize() const {
  if (impl_->painting) return impl_->output;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
  Impl& m = *impl_;
  if (m.Direct()) {
    m.clearPending = true;
    m.clearPixel = m.Pixel(c);
    std::fill(m.rowDone.begin(), m.rowDone.end(), std::uint8_t{0});
    m.rowsLeft = m.height;
    return;
  }
  SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(m.renderer);
}

void SdlRenderer::FillShape(const ShapeDraw& given) {
  if (given.color.a == 0) return;
  Impl& m = *impl_;
  ShapeDraw shape = given;
  shape.centre = {shape.centre.x - m.origin.x, shape.centre.y - m.origin.y};
  SDL_Renderer* r = m.renderer;
  // Opaque shapes replace what is below: no blending work per pixel.
  const bool opaque = shape.color.a == 255;
  const bool direct = m.Direct();
  if (!direct) {
    m.ResolveClear();
    SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  // An unturned rectangle is a plain fill, far cheaper than two triangles in software.
  if (shape.kind == ShapeKind::Rect && std::fmod(shape.rotation, 90.0f) == 0.0f) {
    const bool quarter = std::fmod(std::fabs(shape.rotation), 180.0f) == 90.0f;
    const float w = std::fabs(quarter ? shape.size.y : shape.size.x),
                h = std::fabs(quarter ? shape.size.x : shape.size.y);
    const SDL_FRect rect{shape.centre.x - w * 0.5f, shape.centre.y - h * 0.5f, w, h};
    if (direct) {
      SDL_RenderFlush(r);
      // The pixels SDL's software fill of this rectangle covers: truncated corner and size.
      const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
      const int x1 = x + std::max(static_cast<int>(rect.w), 1), y1 = y + std::max(static_cast<int>(rect.h), 1);
      if (opaque)
        m.FillRows(x, y, x1, y1, m.Pixel(shape.color));
      else
        m.BlendRows(x, y, x1, y1, shape.color);
      return;
    }
    SDL_SetRenderDrawColor(r, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
    SDL_RenderFillRectF(r, &rect);
    return;
  }
  if (m.rows) {
    const Vec2 out = m.painting ? m.layerSize : outputSize();
    const std::vector<PixelSpan>& spans = m.Spans(shape, static_cast<int>(out.x), static_cast<int>(out.y));
    if (direct) {
      SDL_RenderFlush(r);
      const std::uint32_t pixel = m.Pixel(shape.color);
      for (const PixelSpan& sp : spans) {
        const int x1 = sp.x0 + std::max(sp.x1 - sp.x0, 1), y1 = sp.y + std::max(sp.rows, 1);
        if (opaque)
          m.FillRows(sp.x0, sp.y, x1, y1, pixel);
        else
          m.BlendRows(sp.x0, sp.y, x1, y1, shape.color);
      }
      return;
    }
    auto& rects = m.rects;
    rects.resize(spans.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const PixelSpan& sp = spans[i];
      rects[i] = {sp.x0, sp.y, sp.x1 - sp.x0, sp.rows};
    }
    if (!rects.empty()) {
      SDL_SetRenderDrawColor(r, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
      SDL_RenderFillRects(r, rects.data(), static_cast<int>(rects.size()));
    }
    return;
  }
  m.ResolveClear();
  SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  BuildShapeTriangles(shape, m.triangles);
  if (m.triangles.empty()) return;
  auto& v = m.vertices;
  v.resize(m.triangles.size());
  const SDL_Color col{shape.color.r, shape.color.g, shape.color.b, shape.color.a};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {{m.triangles[i].x, m.triangles[i].y}, col, {0, 0}};
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void SdlRenderer::DrawText(const TextDraw& d) {
  if (d.text.empty() || d.color.a == 0) return;
  const TextCache::Entry& e = impl_->Text().Get(d);
  if (!e.texture) return;
  impl_->ResolveClear();
  const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
  float x = d.box.x - impl_->origin.x, y = d.box.y - impl_->origin.y;
  if (e.placed == HAlign::Centre) x += (d.box.w - w) * 0.5f;
  if (e.placed == HAlign::Right) x += d.box.w - w;
  if (d.vAlign == VAlign::Middle) y += (d.box.h - h) * 0.5f;
  if (d.vAlign == VAlign::Bottom) y += d.box.h - h;
  // Whole pixels keep the glyphs sharp.
  const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e.width, e.height};
  // The colour is in the texture; only a translucent text needs modulating.
  SDL_SetTextureAlphaMod(e.texture, d.color.a);
  if (e.strips.empty()) {
    SDL_RenderCopy(impl_->renderer, e.texture, nullptr, &dst);
    return;
  }
  // Paragraphs reading both ways: each line's band to its own side of the box.
  const int right = static_cast<int>(std::lround(d.box.x - impl_->origin.x + d.box.w - w));
  for (const TextCache::Entry::Strip& strip : e.strips) {
    const SDL_Rect src{0, strip.top, e.width, strip.height};
    const SDL_Rect to{strip.right ? right : dst.x, dst.y + strip.top, e.width, strip.height};
    SDL_RenderCopy(impl_->renderer, e.texture, &src, &to);
  }
}

Vec2 SdlRenderer::MeasureText(const TextDraw& d) {
  if (d.text.empty()) return {0, 0};
  const TextCache::Entry& e = impl_->Text().Measure(d);
  return {static_cast<float>(e.width), static_cast<float>(e.height)};
}

void SdlRenderer::PrepareText(const TextDraw& d) {
  if (d.text.empty() || d.color.a == 0) return;
  impl_->Text().Get(d);
}

void SdlRenderer::SetClip(Rect clip) {
  Impl& m = *impl_;
  const int x0 = static_cast<int>(std::floor(clip.x - m.origin.x)),
            y0 = static_cast<int>(std::floor(clip.y - m.origin.y));
  const int x1 = static_cast<int>(std::ceil(clip.x - m.origin.x + clip.w)),
            y1 = static_cast<int>(std::ceil(clip.y - m.origin.y + clip.h));
  const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(m.renderer, &r);
  if (!m.painting) {
    const SDL_Rect all{0, 0, m.width, m.height};
    m.clipped = true;
    if (!SDL_IntersectRect(&r, &all, &m.clip)) m.clip = {0, 0, 0, 0};
  }
}

void SdlRenderer::SetTextLanguage(std::string_view language) { impl_->Text().SetLanguage(language); }

void SdlRenderer::ResetClip() {
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
  if (!impl_->painting) impl_->clipped = false;
}

void SdlRenderer::DrawLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint) {
  Impl& m = *impl_;
  // Whole pixels, so the layer's pixels are the ones drawing it in place would give.
  const int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
  const int x1 = static_cast<int>(std::ceil(box.x + box.w)), y1 = static_cast<int>(std::ceil(box.y + box.h));
  const SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
  if (m.painting || at.w <= 0 || at.h <= 0 || !SDL_RenderTargetSupported(m.renderer)) {
    paint(*this);
    return;
  }
  auto it = std::find_if(m.layers.begin(), m.layers.end(), [key](const Impl::Layer& l) { return l.key == key; });
  if (it == m.layers.end()) {
    m.layers.push_back({key, 0, {}, nullptr, 0});
    it = m.layers.end() - 1;
  }
  Impl::Layer& layer = *it;
  layer.lastFrame = m.frame;
  const bool sameSize = layer.texture && layer.box.w == at.w && layer.box.h == at.h;
  if (!sameSize || layer.version != version || layer.box.x != at.x || layer.box.y != at.y) {
    if (!sameSize) {
      if (layer.texture) SDL_DestroyTexture(layer.texture);
      layer.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    }
    layer.version = version;
    layer.box = at;
    m.ResolveClear();
    if (!layer.texture || SDL_SetRenderTarget(m.renderer, layer.texture) != 0) {
      if (layer.texture) SDL_DestroyTexture(layer.texture);
      layer.texture = nullptr;
      paint(*this);
      return;
    }
    SDL_SetTextureBlendMode(layer.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 0);
    SDL_RenderClear(m.renderer);
    m.output = outputSize();
    m.painting = true;
    m.origin = {static_cast<float>(at.x), static_cast<float>(at.y)};
    m.layerSize = {static_cast<float>(at.w), static_cast<float>(at.h)};
    paint(*this);
    m.painting = false;
    m.origin = {};
    SDL_SetRenderTarget(m.renderer, nullptr);
    // A target change drops the clip: put back the one in force.
    if (m.clipped) SDL_RenderSetClipRect(m.renderer, &m.clip);
  }
  m.ResolveClear();
  SDL_RenderCopy(m.renderer, layer.texture, nullptr, &at);
}

void SdlRenderer::Present() {
  Impl& m = *impl_;
  m.ResolveClear();
  SDL_RenderPresent(m.renderer);
  if (m.text) m.text->EndFrame();
  // Layers not drawn for two seconds' worth of frames go.
  ++m.frame;
  for (std::size_t i = m.layers.size(); i-- > 0;)
    if (m.frame - m.layers[i].lastFrame > 120) {
      SDL_DestroyTexture(m.layers[i].texture);
      m.layers.erase(m.layers.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  const Vec2 size = outputSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  // B, G, R, A bytes: on a little-endian machine the frame's own ARGB8888, read unconverted.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_BGRA32);
  if (!shot) {
    Debug::LogError("render: screenshot " + path.string() + " failed (" + SDL_GetError() + ")");
    return false;
  }
  impl_->ResolveClear();
  bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_BGRA32, shot->pixels, shot->pitch) == 0;
  if (!ok) {
    Debug::LogError("render: screenshot " + path.string() + " could not read the frame (" + SDL_GetError() + ")");
  } else {
    const Status written = WritePngBgra(path, static_cast<const std::uint8_t*>(shot->pixels), w, h, shot->pitch);
    ok = written.ok();
    if (!ok) Debug::LogError("render: screenshot " + path.string() + " could not be written (" + written.why() + ")");
  }
  SDL_FreeSurface(shot);
  return ok;
}

Color SdlRenderer::ReadPixel(int x, int y) const {
  impl_->ResolveClear();
  Uint32 pixel = 0;
  const SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {0, 0, 0, 0};
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)};
}

int SdlRenderer::cachedTextCount() const { return impl_->text ? impl_->text->size() : 0; }
int SdlRenderer::textRasterCount() const { return impl_->text ? impl_->text->rasterCount() : 0; }
std::size_t SdlRenderer::cachedTextBytes() const { return impl_->text ? impl_->text->textureBytes() : 0; }
std::size_t SdlRenderer::textByteBound() { return TextCache::kMaxBytes; }

}  // namespace slant
