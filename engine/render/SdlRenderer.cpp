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
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/PngWrite.h"
#include "engine/render/ShapeGeometry.h"
#include "engine/render/TextCache.h"

namespace slant {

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

  bool painting = false;  // drawing into a layer's texture
  Vec2 origin;            // output position of what is drawn at (0, 0), while painting
  Vec2 output;            // the output's size, while painting (SDL reports the layer's)
  Vec2 layerSize;         // the layer's size, while painting
  bool clipped = false;
  SDL_Rect clip{};  // the clip in force outside layers, output pixels

  // Static layers kept as textures (the banner, say), painted once per version.
  struct Layer {
    const void* key = nullptr;
    std::uint64_t version = 0;
    SDL_Rect box{};
    SDL_Texture* texture = nullptr;
    std::uint64_t lastFrame = 0;
    bool painted = false;  // the texture holds the painting of `version` at `box`
  };
  std::vector<Layer> layers;
  std::uint64_t frame = 0;

  // What the first frame asks to make ahead for later frames (texts reserved and
  // prepared, layers reserved) is made once the frame is shown, after the pages of the
  // large font files its own texts read have gone: a CJK start's first frame holds those
  // pages to its end, and the texts made ahead (the game-over card's, the advert's) would
  // add their glyphs' pages and their textures to them.
  struct Ahead {
    enum class Kind : std::uint8_t { ReserveText, PrepareText, ReserveLayer } kind;
    TextDraw draw;
    std::string text;  // `draw`'s, kept: the caller's may be gone by then
    const void* key = nullptr;
    Rect box{};
    bool opaque = false;
  };
  std::vector<Ahead> ahead;
  bool makingAhead = false;
  bool Defers() const { return frame == 0 && !makingAhead; }
  void Defer(Ahead::Kind kind, const TextDraw& d) { ahead.push_back({kind, d, std::string(d.text)}); }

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
};

namespace {

void PrepareRenderer(SDL_Renderer* r) { SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND); }

}  // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  PrepareRenderer(impl_->renderer);
  SDL_RendererInfo info{};
  impl_->software = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  impl_->rows = impl_->software;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* surfaceStore)
    : SdlRenderer([&] {
        auto impl = std::make_unique<Impl>();
        impl->renderer = renderer;
        impl->surface = surface;
        impl->surfaceStore = surfaceStore;
        return impl;
      }()) {}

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
  return OffscreenRenderer::Create(width, height);
}

void SdlRenderer::SetShapeFill(ShapeFill fill) {
  impl_->rows = fill == ShapeFill::Rows || (fill == ShapeFill::Auto && impl_->software);
}

SDL_Surface* SdlRenderer::surface() const { return impl_->surface; }
bool SdlRenderer::painting() const { return impl_->painting; }
bool SdlRenderer::shapesAsRows() const { return impl_->rows; }
const std::vector<PixelSpan>& SdlRenderer::ShapeSpans(const ShapeDraw& shape, int width, int height) const {
  return impl_->Spans(shape, width, height);
}

SdlRenderer::PixelRect SdlRenderer::ClipPixels(Rect clip, Vec2 origin) {
  const int x0 = static_cast<int>(std::floor(clip.x - origin.x)), y0 = static_cast<int>(std::floor(clip.y - origin.y));
  const int x1 = static_cast<int>(std::ceil(clip.x - origin.x + clip.w)),
            y1 = static_cast<int>(std::ceil(clip.y - origin.y + clip.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
SDL_Renderer* SdlRenderer::sdlRenderer() const { return impl_->renderer; }

Vec2 SdlRenderer::outputSize() const {
  if (impl_->painting) return impl_->output;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
  SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(impl_->renderer);
}

void SdlRenderer::FillShape(const ShapeDraw& given) {
  if (given.color.a == 0) return;
  Impl& m = *impl_;
  ShapeDraw shape = given;
  shape.centre = {shape.centre.x - m.origin.x, shape.centre.y - m.origin.y};
  SDL_Renderer* r = m.renderer;
  BeforeSdlDraws();
  // Opaque shapes replace what is below: no blending work per pixel.
  const bool opaque = shape.color.a == 255;
  SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // An unturned rectangle is a plain fill, far cheaper than two triangles in software.
  if (shape.kind == ShapeKind::Rect && std::fmod(shape.rotation, 90.0f) == 0.0f) {
    const bool quarter = std::fmod(std::fabs(shape.rotation), 180.0f) == 90.0f;
    const float w = std::fabs(quarter ? shape.size.y : shape.size.x),
                h = std::fabs(quarter ? shape.size.x : shape.size.y);
    const SDL_FRect rect{shape.centre.x - w * 0.5f, shape.centre.y - h * 0.5f, w, h};
    SDL_SetRenderDrawColor(r, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
    SDL_RenderFillRectF(r, &rect);
    return;
  }
  if (m.rows) {
    const Vec2 out = m.painting ? m.layerSize : outputSize();
    const std::vector<PixelSpan>& spans = m.Spans(shape, static_cast<int>(out.x), static_cast<int>(out.y));
    auto& rects = m.rects;
    rects.resize(spans.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const PixelSpan& sp = spans[i];
      rects[i] = {sp.x0, sp.y, sp.x1 - sp.x0, sp.rows};
    }
    if (!rects.empty()) {
      SDL_SetRenderDrawColor(r, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
      // SDL copies a call's rectangles to the heap past 128 bytes of them: a few at a time
      // stay on its stack.
      constexpr std::size_t kBatch = 7;
      for (std::size_t i = 0; i < rects.size(); i += kBatch)
        SDL_RenderFillRects(r, rects.data() + i, static_cast<int>(std::min(kBatch, rects.size() - i)));
    }
    return;
  }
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
    const SDL_Rect src{0, 0, e.width, e.height};  // the texture may be larger than its text
    CopyTexture(e.texture, &src, dst);
    return;
  }
  // Paragraphs reading both ways: each line's band to its own side of the box.
  const int right = static_cast<int>(std::lround(d.box.x - impl_->origin.x + d.box.w - w));
  for (const TextCache::Entry::Strip& strip : e.strips) {
    const SDL_Rect src{0, strip.top, e.width, strip.height};
    const SDL_Rect to{strip.right ? right : dst.x, dst.y + strip.top, e.width, strip.height};
    CopyTexture(e.texture, &src, to);
  }
}

void SdlRenderer::CopyTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
  BeforeSdlDraws();
  SDL_RenderCopy(impl_->renderer, texture, src, &dst);
}

Vec2 SdlRenderer::MeasureText(const TextDraw& d) {
  if (d.text.empty()) return {0, 0};
  const TextCache::Entry& e = impl_->Text().Measure(d);
  return {static_cast<float>(e.width), static_cast<float>(e.height)};
}

Vec2 SdlRenderer::MeasureTextAtLeast(const TextDraw& d, float knownSize) {
  if (d.text.empty()) return {0, 0};
  return impl_->Text().MeasureAtLeast(d, static_cast<int>(std::lround(knownSize)));
}

void SdlRenderer::PrepareText(const TextDraw& d) {
  if (d.text.empty() || d.color.a == 0) return;
  if (impl_->Defers()) return impl_->Defer(Impl::Ahead::Kind::PrepareText, d);
  impl_->Text().Get(d, false);
}

void SdlRenderer::ReserveText(const TextDraw& d) {
  if (d.text.empty() || d.color.a == 0) return;
  if (impl_->Defers()) return impl_->Defer(Impl::Ahead::Kind::ReserveText, d);
  impl_->Text().Reserve(d);
}

void SdlRenderer::WantTextFonts(std::string_view text, bool bold) { impl_->Text().fonts().WantFacesAhead(text, bold); }
void SdlRenderer::OpenWantedTextFonts() { impl_->Text().fonts().StartFacesAhead(); }

void SdlRenderer::SetClip(Rect clip) {
  Impl& m = *impl_;
  const PixelRect p = ClipPixels(clip, m.origin);
  const SDL_Rect r{p.x, p.y, p.w, p.h};
  SDL_RenderSetClipRect(m.renderer, &r);
  if (!m.painting) {
    m.clipped = true;
    m.clip = r;
  }
}

void SdlRenderer::SetTextLanguage(std::string_view language) { impl_->Text().SetLanguage(language); }

void SdlRenderer::ResetClip() {
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
  if (!impl_->painting) impl_->clipped = false;
}

void SdlRenderer::DrawLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint) {
  KeepLayer(key, version, box, opaque, paint, true, false);
}

void SdlRenderer::PrepareLayer(const void* key, std::uint64_t version, Rect box, bool opaque,
                               const LayerPainter& paint) {
  KeepLayer(key, version, box, opaque, paint, false, false);
}

void SdlRenderer::ReserveLayer(const void* key, Rect box, bool opaque) {
  if (impl_->Defers()) {
    impl_->ahead.push_back({Impl::Ahead::Kind::ReserveLayer, {}, {}, key, box, opaque});
    return;
  }
  auto nothing = [](Renderer&) {};
  KeepLayer(key, 0, box, opaque, LayerPainter(nothing), false, true);
}

void SdlRenderer::KeepLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint,
                            bool show, bool reserveOnly) {
  Impl& m = *impl_;
  // Whole pixels, so the layer's pixels are the ones drawing it in place would give.
  const int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
  const int x1 = static_cast<int>(std::ceil(box.x + box.w)), y1 = static_cast<int>(std::ceil(box.y + box.h));
  const SDL_Rect at{x0, y0, x1 - x0, y1 - y0};
  if (m.painting || at.w <= 0 || at.h <= 0 || !SDL_RenderTargetSupported(m.renderer)) {
    if (show) paint(*this);  // painted in place every time: nothing to make ahead
    return;
  }
  auto it = std::find_if(m.layers.begin(), m.layers.end(), [key](const Impl::Layer& l) { return l.key == key; });
  if (it == m.layers.end()) {
    m.layers.push_back({key, 0, {}, nullptr, 0, false});
    it = m.layers.end() - 1;
  }
  Impl::Layer& layer = *it;
  layer.lastFrame = m.frame;
  const bool sameSize = layer.texture && layer.box.w == at.w && layer.box.h == at.h;
  if (!sameSize || !layer.painted || layer.version != version || layer.box.x != at.x || layer.box.y != at.y) {
    if (!sameSize) {
      if (layer.texture) SDL_DestroyTexture(layer.texture);
      layer.texture = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, at.w, at.h);
    }
    layer.painted = !reserveOnly;
    if (reserveOnly) {
      // Only the storage now, the shapes' scratch included: the painting waits for a call
      // with something to paint.
      layer.box = at;
      m.rects.reserve(static_cast<std::size_t>(at.h));
      if (layer.texture) {
        // SDL makes what copying the image to the screen takes on its first copy: one is
        // made now, in the blend the layer will have, of one pixel holding what the screen
        // has there already, so the screen does not change.
        SDL_SetTextureBlendMode(layer.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const Vec2 out = outputSize();
        SDL_Rect one{at.x, at.y, 1, 1};
        const SDL_Rect first{0, 0, 1, 1};
        Uint32 pixel = 0;
        BeforeSdlDraws();
        if (at.x >= 0 && at.y >= 0 && static_cast<float>(at.x) < out.x && static_cast<float>(at.y) < out.y &&
            SDL_RenderReadPixels(m.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) == 0 &&
            SDL_UpdateTexture(layer.texture, &first, &pixel, 4) == 0)
          SDL_RenderCopy(m.renderer, layer.texture, &first, &one);
        // Painting copies the images of the layer's texts into it, and SDL makes what
        // copying an image to a target takes on its first copy there: the textures
        // reserved for texts inside its box (its own, reserved before it) are copied into
        // it once now, a pixel each (the painting clears the layer first).
        if (m.text && SDL_SetRenderTarget(m.renderer, layer.texture) == 0) {
          m.text->ForReservedTextures([&](SDL_Texture* t, Rect place) {
            if (place.x >= box.x && place.y >= box.y && place.x + place.w <= box.x + box.w &&
                place.y + place.h <= box.y + box.h)
              SDL_RenderCopy(m.renderer, t, &first, &first);
          });
          SDL_SetRenderTarget(m.renderer, nullptr);
          // A target change drops the clip: put back the one in force.
          if (m.clipped) SDL_RenderSetClipRect(m.renderer, &m.clip);
        }
      }
      return;
    }
    layer.version = version;
    layer.box = at;
    BeforeSdlDraws();
    if (!layer.texture || SDL_SetRenderTarget(m.renderer, layer.texture) != 0) {
      if (layer.texture) SDL_DestroyTexture(layer.texture);
      layer.texture = nullptr;
      if (show) paint(*this);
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
  if (!show) return;
  BeforeSdlDraws();
  SDL_RenderCopy(m.renderer, layer.texture, nullptr, &at);
}

void SdlRenderer::Present() {
  Impl& m = *impl_;
  BeforeSdlDraws();
  SDL_RenderPresent(m.renderer);
  if (!m.ahead.empty()) {
    if (m.text) m.text->fonts().FrameDrawn();
    m.makingAhead = true;
    for (Impl::Ahead& a : m.ahead) {
      a.draw.text = a.text;
      if (a.kind == Impl::Ahead::Kind::ReserveText)
        ReserveText(a.draw);
      else if (a.kind == Impl::Ahead::Kind::PrepareText)
        PrepareText(a.draw);
      else
        ReserveLayer(a.key, a.box, a.opaque);
    }
    m.makingAhead = false;
    std::vector<Impl::Ahead>().swap(m.ahead);  // a start's only
  }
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
  BeforeSdlDraws();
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
  BeforeSdlDraws();
  Uint32 pixel = 0;
  const SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {0, 0, 0, 0};
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)};
}

int SdlRenderer::cachedTextCount() const { return impl_->text ? impl_->text->textureCount() : 0; }
int SdlRenderer::textRasterCount() const { return impl_->text ? impl_->text->rasterCount() : 0; }
std::size_t SdlRenderer::cachedTextBytes() const { return impl_->text ? impl_->text->textureBytes() : 0; }
std::size_t SdlRenderer::textByteBound() { return TextCache::kMaxBytes; }

}  // namespace slant
