#pragma once
// Renderer: draws shapes and text in output pixels (origin top-left, y down) and hands
// finished frames to the screen. The SDL renderer and the headless one implement it.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Math.h"

namespace slant {

enum class ShapeKind { Rect, RoundedRect, Circle, Ring, Star, Triangle };

// One filled shape. Every shape fits the box `size` centred on `centre`: a circle or
// ring is the ellipse inscribed in it, a star's outer points touch it, a triangle points
// up (apex at the top middle, base along the bottom edge) before rotation.
struct ShapeDraw {
  ShapeKind kind = ShapeKind::Rect;
  Vec2 centre;                // output pixels
  Vec2 size{1, 1};            // full width and height, output pixels
  float rotation = 0.0f;      // degrees, counter-clockwise as seen on the screen
  Color color;                // alpha blended over what is already drawn
  float cornerRadius = 0.0f;  // RoundedRect: corner radius, output pixels
  float thickness = 0.0f;     // Ring: band width inward from the outer edge, output pixels
  int points = 5;             // Star: number of points (at least 3)
  float innerRatio = 0.5f;    // Star: inner radius over outer radius, 0..1

  // An axis-aligned rectangle covering `r`.
  static ShapeDraw RectIn(Rect r, Color c) {
    ShapeDraw s;
    s.centre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    s.size = {r.w, r.h};
    s.color = c;
    return s;
  }
};

// Left, Centre and Right are sides of the box whatever the text reads like. Start is
// where a line begins reading: the left for a paragraph that reads left to right, the
// right for one that reads right to left (its direction taken from its first strong
// letter, as the layout's bidirectional pass takes it); End is the other side. Each
// paragraph of a text takes its own side.
enum class HAlign { Left, Centre, Right, Start, End };
// The side of the box a line of a paragraph goes to: Start and End resolved by the
// paragraph's direction, the other alignments as they are.
constexpr HAlign PhysicalAlign(HAlign a, bool rightToLeft) {
  if (a == HAlign::Start) return rightToLeft ? HAlign::Right : HAlign::Left;
  if (a == HAlign::End) return rightToLeft ? HAlign::Left : HAlign::Right;
  return a;
}
enum class VAlign { Top, Middle, Bottom };

// One text, laid out inside `box`. Text larger than the box overflows it (no clipping).
struct TextDraw {
  std::string_view text;    // UTF-8; "\n" starts a new line
  float pixelSize = 32.0f;  // font size in output pixels
  Color color;
  Rect box;  // output pixels
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = false;  // break lines to fit box.w, at the line break opportunities
  // When wrapping, a word wider than box.w alone is split between two characters
  // (otherwise it stays whole and overflows).
  bool breakWords = true;
  bool bold = false;
};

class Renderer;

// Paints a layer: a reference to a callable taking the Renderer, kept for one call only
// (no copy, no allocation).
class LayerPainter {
 public:
  template <typename F>
  LayerPainter(F& f) : object_(&f), call_([](void* o, Renderer& r) { (*static_cast<F*>(o))(r); }) {}
  void operator()(Renderer& r) const { call_(object_, r); }

 private:
  void* object_;
  void (*call_)(void*, Renderer&);
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Width and height of the drawing surface in pixels.
  virtual Vec2 outputSize() const = 0;

  // Starts a frame: fills the whole output with `c`.
  virtual void Clear(Color c) = 0;
  virtual void FillShape(const ShapeDraw& shape) = 0;
  // Missing glyphs or fonts skip the text (logged once), never fail.
  virtual void DrawText(const TextDraw& text) = 0;
  // Width and height in output pixels that DrawText would cover for `text` (its box
  // width matters only when wrapping).
  virtual Vec2 MeasureText(const TextDraw& text) = 0;
  // No more than MeasureText(text) in width and height, found from the text's layout at
  // `knownSize` (measured before, with the same box) without laying it out at its own
  // size, so that fitting can pass over the sizes that cannot fit. By default the
  // measure itself.
  virtual Vec2 MeasureTextAtLeast(const TextDraw& text, float knownSize) {
    (void)knownSize;
    return MeasureText(text);
  }
  // Lays `text` out and rasterises it ahead, as DrawText would, without drawing it, so
  // that drawing it later finds it ready (a panel about to show, an advert loading).
  // Renderers that keep nothing between frames ignore it.
  virtual void PrepareText(const TextDraw& text) { (void)text; }
  // Makes ahead the storage `text` will be rasterised into, laying it out but rasterising
  // nothing (a scene's first frames, when making things is expected, for a text that shows
  // later). Renderers that keep nothing between frames ignore it.
  virtual void ReserveText(const TextDraw& text) { (void)text; }
  // The fonts of texts drawn later (a panel that opens at a press), readied off the
  // drawing thread: WantTextFonts notes the faces `text` will take, and OpenWantedTextFonts
  // has those not open yet found and opened on a thread of its own; the first text that
  // wants one of them waits for that thread. Renderers that draw no glyphs ignore them.
  virtual void WantTextFonts(std::string_view text, bool bold) {
    (void)text;
    (void)bold;
  }
  virtual void OpenWantedTextFonts() {}
  // Limits drawing to `clip` (output pixels) until ResetClip.
  virtual void SetClip(Rect clip) = 0;
  virtual void ResetClip() = 0;
  // The language of the texts to come, as a tag ("ja", "zh-Hant", "zh-rTW", "ko", "fr"):
  // it picks the regional glyph forms of ideographs that stand without kana or hangul.
  // Renderers that draw no glyphs ignore it.
  virtual void SetTextLanguage(std::string_view language) { (void)language; }

  // A static layer: what `paint` draws inside `box` (output pixels) stays the same while
  // `key` and `version` do. A renderer may keep the layer as an image and copy it instead
  // of painting it afresh every frame; this one paints it every time. `opaque`: the
  // painting covers every pixel of the box with opaque colour.
  virtual void DrawLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint) {
    (void)key;
    (void)version;
    (void)box;
    (void)opaque;
    paint(*this);
  }

  // Makes ahead the image DrawLayer would keep for the same arguments, drawing nothing, so
  // the frame the layer first shows only copies it. A renderer that keeps no images does
  // nothing.
  virtual void PrepareLayer(const void* key, std::uint64_t version, Rect box, bool opaque, const LayerPainter& paint) {
    (void)key;
    (void)version;
    (void)box;
    (void)opaque;
    (void)paint;
  }

  // Makes ahead the storage of a layer's image for `box`, and whatever copying it to the
  // screen takes, painting nothing and changing nothing on screen (a scene's first frames,
  // when making things is expected, for a layer that shows later).
  virtual void ReserveLayer(const void* key, Rect box, bool opaque) {
    (void)key;
    (void)box;
    (void)opaque;
  }

  // Ends the frame and shows it.
  virtual void Present() = 0;
  // Writes what has been drawn so far this frame as a PNG. False (logged) on failure.
  virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
};

}  // namespace slant
