#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/ShapeGeometry.h"
#include "engine/render/TextCache.h"

namespace slant {

struct SdlRenderer::Impl {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // owned, offscreen only
  std::unique_ptr<TextCache> text;
  bool software = false;
  bool rows = false;                 // shapes as rows of pixels
  std::vector<Vec2> triangles;       // scratch, reused every shape
  std::vector<SDL_Vertex> vertices;  // scratch, reused every shape
  std::vector<PixelSpan> spans;      // scratch, reused every shape
  std::vector<SDL_Rect> rects;       // scratch, reused every shape

  ~Impl() {
    text.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  TextCache& Text() {
    if (!text) text = std::make_unique<TextCache>(renderer);
    return *text;
  }
};

namespace {

void PrepareRenderer(SDL_Renderer* r) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  static bool imageReady = false;
  if (!imageReady) {
    imageReady = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
      Debug::LogError(std::string("render: PNG support did not start (") + IMG_GetError() + "); screenshots may fail");
  }
}

}  // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  PrepareRenderer(impl_->renderer);
  SDL_RendererInfo info{};
  impl_->software = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  impl_->rows = impl_->software;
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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    Debug::LogError(std::string("render: could not create an offscreen surface (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Debug::LogError(std::string("render: could not create a software renderer (") + SDL_GetError() + ")");
    SDL_FreeSurface(s);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->renderer = r;
  impl->surface = s;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::SetShapeFill(ShapeFill fill) {
  impl_->rows = fill == ShapeFill::Rows || (fill == ShapeFill::Auto && impl_->software);
}

SDL_Surface* SdlRenderer::surface() const { return impl_->surface; }
SDL_Renderer* SdlRenderer::sdlRenderer() const { return impl_->renderer; }

Vec2 SdlRenderer::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
  SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(impl_->renderer);
}

void SdlRenderer::FillShape(const ShapeDraw& shape) {
  if (shape.color.a == 0) return;
  SDL_Renderer* r = impl_->renderer;
  // Opaque shapes replace what is below: no blending work per pixel.
  SDL_SetRenderDrawBlendMode(r, shape.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
  if (impl_->rows) {
    const Vec2 out = outputSize();
    BuildShapeSpans(shape, static_cast<int>(out.x), static_cast<int>(out.y), impl_->spans);
    auto& rects = impl_->rects;
    rects.resize(impl_->spans.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const PixelSpan& sp = impl_->spans[i];
      rects[i] = {sp.x0, sp.y, sp.x1 - sp.x0, sp.rows};
    }
    if (!rects.empty()) {
      SDL_SetRenderDrawColor(r, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
      SDL_RenderFillRects(r, rects.data(), static_cast<int>(rects.size()));
    }
    return;
  }
  BuildShapeTriangles(shape, impl_->triangles);
  if (impl_->triangles.empty()) return;
  auto& v = impl_->vertices;
  v.resize(impl_->triangles.size());
  const SDL_Color col{shape.color.r, shape.color.g, shape.color.b, shape.color.a};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {{impl_->triangles[i].x, impl_->triangles[i].y}, col, {0, 0}};
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void SdlRenderer::DrawText(const TextDraw& d) {
  if (d.text.empty() || d.color.a == 0) return;
  const TextCache::Entry& e = impl_->Text().Get(d);
  if (!e.texture) return;
  const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
  float x = d.box.x, y = d.box.y;
  if (d.hAlign == HAlign::Centre) x += (d.box.w - w) * 0.5f;
  if (d.hAlign == HAlign::Right) x += d.box.w - w;
  if (d.vAlign == VAlign::Middle) y += (d.box.h - h) * 0.5f;
  if (d.vAlign == VAlign::Bottom) y += d.box.h - h;
  // Whole pixels keep the glyphs sharp.
  const SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), e.width, e.height};
  // The colour is in the texture; only a translucent text needs modulating.
  SDL_SetTextureAlphaMod(e.texture, d.color.a);
  SDL_RenderCopy(impl_->renderer, e.texture, nullptr, &dst);
}

Vec2 SdlRenderer::MeasureText(const TextDraw& d) {
  if (d.text.empty()) return {0, 0};
  const TextCache::Entry& e = impl_->Text().Measure(d);
  return {static_cast<float>(e.width), static_cast<float>(e.height)};
}

void SdlRenderer::SetClip(Rect clip) {
  const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
  const int x1 = static_cast<int>(std::ceil(clip.x + clip.w)), y1 = static_cast<int>(std::ceil(clip.y + clip.h));
  const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(impl_->renderer, &r);
}

void SdlRenderer::ResetClip() { SDL_RenderSetClipRect(impl_->renderer, nullptr); }

void SdlRenderer::Present() {
  SDL_RenderPresent(impl_->renderer);
  if (impl_->text) impl_->text->EndFrame();
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  const Vec2 size = outputSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    Debug::LogError("render: screenshot " + path.string() + " failed (" + SDL_GetError() + ")");
    return false;
  }
  bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (!ok) {
    Debug::LogError("render: screenshot " + path.string() + " could not read the frame (" + SDL_GetError() + ")");
  } else {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    ok = IMG_SavePNG(shot, path.string().c_str()) == 0;
    if (!ok) Debug::LogError("render: screenshot " + path.string() + " could not be written (" + IMG_GetError() + ")");
  }
  SDL_FreeSurface(shot);
  return ok;
}

Color SdlRenderer::ReadPixel(int x, int y) const {
  Uint32 pixel = 0;
  const SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {0, 0, 0, 0};
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)};
}

int SdlRenderer::cachedTextCount() const { return impl_->text ? impl_->text->size() : 0; }
int SdlRenderer::textRasterCount() const { return impl_->text ? impl_->text->rasterCount() : 0; }

}  // namespace slant
