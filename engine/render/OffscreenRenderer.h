#pragma once
// OffscreenRenderer: the SdlRenderer over an offscreen surface, with SDL's software
// renderer (headless runs, screenshots and the render benchmark; no display needed).
// Shapes are written straight into the surface's rows with the same pixels SDL's own
// fills would give (opaque ones with plain stores, translucent ones by SDL's own blend
// arithmetic), and the frame's clear is held back row by row: a row that an opaque fill
// covers from edge to edge is never cleared. Texts are blended into the rows here too,
// from a note of each texture's pixels made the first time it is drawn (per row, its runs
// of transparent, opaque and partly transparent pixels: the transparent ones cost
// nothing, the opaque ones are copied), with the pixels SDL's own copy gives; the notes
// are spans of two stores made with the renderer, so noting a texture allocates nothing,
// and those not drawn for a couple of frames make room for new ones. Layers, and
// shapes as triangles when asked for, go through SDL, after the rows still owed the
// clear get it.
#include <memory>

#include "engine/render/SdlRenderer.h"

namespace slant {

class OffscreenRenderer final : public SdlRenderer {
 public:
  // width × height pixels; nullptr (logged with the reason) for a size that is not one,
  // a side over 16384 pixels, or when SDL refuses.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height);
  ~OffscreenRenderer() override;

  void Clear(Color c) override;
  void FillShape(const ShapeDraw& shape) override;
  void SetClip(Rect clip) override;
  void ResetClip() override;

  // Whether texts are blended into the rows here (the default) or copied by SDL (to
  // compare the two).
  void SetBlendTexturesInRows(bool inRows);

 protected:
  void BeforeSdlDraws() const override;
  void CopyTexture(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) override;

 private:
  struct Rows;
  struct TextureNote;
  struct NoteStore;
  OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* store);
  // The note of `texture`'s pixels covering `src` (nullptr: all of it), made now when it
  // has none or one too small; nullptr when it cannot be blended here (SDL then copies
  // it). `from` is set to the part of the texture the copy takes.
  // Out of line: the copy's usual path is a lookup, this the rare one that reads back.
  __attribute__((noinline)) const TextureNote* NoteOf(SDL_Texture* texture, const SDL_Rect* src, SDL_Rect& from);
  // Reads `rows` rows of `texture` from row `y0`, `width` pixels of each from the left,
  // into the notes' read-back strip: a streaming texture's where they lie, another's
  // through the read target.
  bool ReadTexture(SDL_Texture* texture, int y0, int width, int rows);

  std::unique_ptr<Rows> rows_;
};

}  // namespace slant
