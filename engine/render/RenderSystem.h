#pragma once
// RenderSystem: draws the frame. Clears with the main camera's background, draws the
// active, enabled sprites through the main camera (sortingOrder, then creation order),
// runs the overlay passes in the order they were added (the UI canvas, the banner),
// then presents. Without a main camera the world is skipped and black is the background.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace slant {

// The UI canvas: 1080 × 1920 reference pixels (origin top-left, y down), scaled
// uniformly to fit the output and centred, leaving bars on the long side.
struct CanvasMapping {
  static constexpr float kWidth = 1080.0f;
  static constexpr float kHeight = 1920.0f;

  float scale = 1.0f;  // output pixels per canvas pixel
  Vec2 offset;         // output pixel of the canvas origin

  static CanvasMapping ForOutput(Vec2 outputSize);
  Vec2 CanvasToOutput(Vec2 canvas) const { return {offset.x + canvas.x * scale, offset.y + canvas.y * scale}; }
  Vec2 OutputToCanvas(Vec2 output) const { return {(output.x - offset.x) / scale, (output.y - offset.y) / scale}; }
  Rect CanvasToOutput(Rect r) const {
    return {offset.x + r.x * scale, offset.y + r.y * scale, r.w * scale, r.h * scale};
  }
  float CanvasToOutputLength(float canvasPixels) const { return canvasPixels * scale; }
};

class RenderSystem : public RuntimeSystem {
 public:
  using OverlayPass = std::function<void(Renderer&)>;

  // Without a renderer (nullptr: making one failed) nothing is drawn; that is logged.
  explicit RenderSystem(std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  void OnRender(Runtime& runtime) override;

  // Runs after the world every frame, in the order added. Returns an id for removal.
  int AddOverlayPass(OverlayPass pass);
  void RemoveOverlayPass(int id);

  // Saves the next rendered frame as a PNG, just before it is presented.
  void RequestScreenshot(std::filesystem::path path);
  // False when the last requested screenshot could not be written.
  bool lastScreenshotOk() const { return lastScreenshotOk_; }

  Renderer& renderer() const { return *renderer_; }
  CanvasMapping canvas() const { return CanvasMapping::ForOutput(renderer_->outputSize()); }

  // World drawing without clearing or presenting, for tools and tests.
  void DrawWorld(Runtime& runtime);

 private:
  std::unique_ptr<Renderer> renderer_;
  struct Pass {
    int id;
    OverlayPass run;
  };
  std::vector<Pass> passes_;
  int nextPassId_ = 1;
  // Scratch, reused every frame: the visible sprites' shapes, and their drawing order.
  struct Keyed {
    std::uint64_t key;  // sortingOrder (biased to unsigned), then the place in draws_
    std::size_t index;  // into draws_
  };
  std::vector<ShapeDraw> draws_;
  std::vector<Keyed> order_;
  std::filesystem::path screenshotPath_;
  bool screenshotPending_ = false;
  bool lastScreenshotOk_ = true;
};

}  // namespace slant
