#pragma once
// OffscreenRenderer: the SdlRenderer over an offscreen surface, with SDL's software
// renderer (headless runs, screenshots and the render benchmark; no display needed).
// Shapes are written straight into the surface's rows with the same pixels SDL's own
// fills would give (opaque ones with plain stores, translucent ones by SDL's own blend
// arithmetic), and the frame's clear is held back row by row: a row that an opaque fill
// covers from edge to edge is never cleared. Text, layers, and shapes as triangles when
// asked for, go through SDL, after the rows still owed the clear get it.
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

 protected:
  void BeforeSdlDraws() const override;

 private:
  struct Rows;
  OffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* store);

  std::unique_ptr<Rows> rows_;
};

}  // namespace slant
