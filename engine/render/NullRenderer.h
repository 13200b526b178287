#pragma once
// NullRenderer: the headless renderer. It draws nothing and needs no SDL video, but it
// keeps what the current frame asked for, so tests can see which shapes and texts were
// submitted and in which order.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace slant {

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(Vec2 outputSize = {1080, 1920}) : size_(outputSize) {}

  Vec2 outputSize() const override { return size_; }
  void SetOutputSize(Vec2 size) { size_ = size; }

  void Clear(Color c) override;
  void FillShape(const ShapeDraw& shape) override;
  void DrawText(const TextDraw& text) override;
  // A fixed-pitch estimate: each code point is half the pixel size wide (a wide CJK
  // character the whole size, a mark nothing), a line is 1.2 × the pixel size high,
  // wrapping at the line break opportunities to the box width.
  Vec2 MeasureText(const TextDraw& text) override;
  // Where the estimate puts each line of `text` (output pixels), top to bottom: as wide
  // as it measures the line, 1.2 × the pixel size high, the lines together placed in the
  // box by its vertical alignment and each line on the side its horizontal alignment
  // gives it (Start and End by the direction its paragraph reads in).
  std::vector<Rect> LineBoxes(const TextDraw& text) const;
  void SetClip(Rect clip) override { clip_ = clip; }
  void ResetClip() override { clip_ = {}; }
  void Present() override { ++presentedFrames; }
  // Headless: there is nothing to save; logs and returns false.
  bool SaveScreenshot(const std::filesystem::path& path) override;

  // The current frame (since the last Clear).
  struct DrawnText {
    std::string text;
    TextDraw draw;  // draw.text points into `text`
  };
  Color clearColor;
  std::vector<ShapeDraw> shapes;
  std::vector<DrawnText> texts;
  int clears = 0;
  int presentedFrames = 0;

 private:
  Vec2 size_;
  Rect clip_{};
};

}  // namespace slant
