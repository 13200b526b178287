#pragma once
// SdlRenderer: the Renderer over an SDL_Renderer, for a window that the desktop host owns;
// over an offscreen surface it is an OffscreenRenderer (OffscreenRenderer.h), which writes
// shapes into the surface's pixels itself. Text is shaped with HarfBuzz and drawn from
// FreeType's glyphs, one Noto font per script found with fontconfig; rendered texts are cached as
// textures until their string, size or layout changes. On a software renderer shapes go
// as rows of pixels, and the rows of shapes drawn again unchanged come from a small
// cache; static layers (DrawLayer) are kept as textures and copied.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace slant {

struct PixelSpan;

class SdlRenderer : public Renderer {
 public:
  // A renderer drawing into `window` (owned by the caller, who keeps it alive longer
  // than the renderer). Software rendering when `software`, else accelerated with
  // vsync. nullptr (logged with SDL's reason) when SDL refuses.
  static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool software = false);
  // A software renderer over an offscreen surface of width × height pixels (an
  // OffscreenRenderer).
  static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  Vec2 outputSize() const override;
  void Clear(Color c) override;
  void FillShape(const ShapeDraw& shape) override;
  void DrawText(const TextDraw& text) override;
  Vec2 MeasureText(const TextDraw& text) override;
  Vec2 MeasureTextAtLeast(const TextDraw& text, float knownSize) override;
  void PrepareText(const TextDraw& text) override;
  void ReserveText(const TextDraw& text) override;
  void WantTextFonts(std::string_view text, bool bold) override;
  void OpenWantedTextFonts() override;
  void SetClip(Rect clip) override;
  void ResetClip() override;
  void SetTextLanguage(std::string_view language) override;
  // Kept as a texture, painted again only when the key's version or box changes; a layer
  // not drawn for 120 frames is let go.
  void DrawLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint) override;
  void PrepareLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint) override;
  void ReserveLayer(const void* key, Rect box, bool opaque) override;
  void Present() override;
  bool SaveScreenshot(const std::filesystem::path& path) override;

  // How shapes reach SDL: as triangles through SDL_RenderGeometry, or as rows of pixels
  // filled as rectangles, which software renderers draw several times faster. Auto
  // (the default) uses rows on a software renderer and triangles otherwise.
  enum class ShapeFill { Auto, Triangles, Rows };
  void SetShapeFill(ShapeFill fill);

  // Offscreen only: the surface drawn into (nullptr for a window renderer).
  SDL_Surface* surface() const;
  // The colour of one output pixel as drawn so far (reads back from the renderer).
  Color ReadPixel(int x, int y) const;
  SDL_Renderer* sdlRenderer() const;

  // Text cache statistics: live cached textures, and how many texts were rasterised
  // (a cache miss) since the renderer was made.
  int cachedTextCount() const;
  int textRasterCount() const;
  // Bytes of pixels the cached text textures hold.
  std::size_t cachedTextBytes() const;
  // The cache's bound on those bytes (textures drawn in the last two frames may exceed it).
  static std::size_t textByteBound();

 protected:
  // Over `renderer`, and the offscreen `surface` and its pixels (`surfaceStore`, from
  // calloc) when it draws into one; it owns all three.
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* surfaceStore);

  // Called before SDL draws into the output (or reads it back); a renderer that writes
  // pixels itself settles what it holds back here.
  virtual void BeforeSdlDraws() const {}
  // Copies `src` of `texture` (nullptr: all of it) to `dst`, a rectangle of the same size
  // in the output (or the layer being painted), as SDL_RenderCopy does with the
  // texture's blend mode and modulation. The offscreen renderer blends a texture into its
  // rows itself, from its own note of the texture's pixels kept in the texture's user
  // data: code that changes a texture's pixels after it was drawn clears that user data
  // (SDL_SetTextureUserData(texture, nullptr)).
  virtual void CopyTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst);
  // True while a layer is being painted into its texture (everything goes through SDL).
  bool painting() const;
  // True when shapes go as rows of pixels (SetShapeFill).
  bool shapesAsRows() const;
  // The rows of pixels `shape` covers in an output of width × height, from the cache.
  const std::vector<PixelSpan>& ShapeSpans(const ShapeDraw& shape, int width, int height) const;
  // The whole pixels of `clip` (output pixels), drawn from `origin`.
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  static PixelRect ClipPixels(Rect clip, Vec2 origin);

 private:
  // DrawLayer's work; `show` false makes the layer's image without drawing anything, and
  // `reserveOnly` makes only the storage for it.
  void KeepLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint, bool show,
                 bool reserveOnly);
  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace slant
