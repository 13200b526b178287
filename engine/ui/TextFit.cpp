#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/LayoutDirection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace slant {

namespace {

bool Inside(Vec2 size, Rect box) {
  // Half a pixel of slack: measured widths are whole pixels, boxes need not be.
  return size.x <= box.w + 0.5f && size.y <= box.h + 0.5f;
}

Rect Inset(Rect box, float pad) { return {box.x + pad, box.y + pad, box.w - 2 * pad, box.h - 2 * pad}; }

}  // namespace

FittedText FitText(Renderer& renderer, const Text& text, Rect box, float scale, bool remember) {
  Text::FitMemo& memo = text.fit_;
  if (remember && memo.valid && memo.renderer == &renderer && memo.fontSize == text.fontSize &&
      memo.minFontSize == text.minFontSize && memo.scale == scale && memo.box.w == box.w && memo.box.h == box.h &&
      memo.wrap == text.wrap && memo.bold == text.bold && memo.padding == text.padding && memo.text == text.text)
    return {memo.pixelSize, memo.breakWords, memo.fits, memo.padded ? Inset(box, text.padding * scale) : box};

  TextDraw t;
  t.text = text.text;
  t.box = box;
  t.hAlign = text.horizontal;
  t.vAlign = text.vertical;
  t.wrap = text.wrap;
  t.bold = text.bold;
  t.color = text.color;
  t.breakWords = false;
  const int top = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
  const int floor = std::clamp(static_cast<int>(std::lround(text.minFontSize * scale)), 1, top);
  Rect in = box;
  const auto fitsAt = [&](int size) {
    t.pixelSize = static_cast<float>(size);
    t.box = in;
    return Inside(renderer.MeasureText(t), in);
  };
  // The largest size from the top down to the floor that fits `in`, or 0. Each size laid
  // out is a layout of its own (and its glyphs loaded again), so the sizes below the top
  // are first bounded from the top size's layout scaled down, and only the first whose
  // bound fits is laid out (the bound allows for rounding, so a size just above the one
  // that fits may be laid out too): most labels are laid out at two or three sizes.
  const auto largest = [&]() {
    if (text.text.empty() || fitsAt(top)) return top;
    for (int size = top - 1; size >= floor; --size) {
      t.pixelSize = static_cast<float>(size);
      t.box = in;
      if (Inside(renderer.MeasureTextAtLeast(t, static_cast<float>(top)), in) && fitsAt(size)) return size;
    }
    return 0;
  };
  FittedText out;
  const float pad = std::max(0.0f, text.padding * scale);
  int size = 0;
  if (pad > 0 && box.w > 2 * pad && box.h > 2 * pad) {
    in = Inset(box, pad);
    size = largest();
  }
  if (size > 0) {
    out = {static_cast<float>(size), false, true, in};
  } else {
    in = box;
    size = largest();
    if (size > 0) {
      out = {static_cast<float>(size), false, true, box};
    } else {
      t.breakWords = text.wrap;
      out = {static_cast<float>(floor), t.breakWords, fitsAt(floor), box};
    }
  }
  if (remember) {
    memo.valid = true;
    memo.text = text.text;
    memo.fontSize = text.fontSize;
    memo.minFontSize = text.minFontSize;
    memo.scale = scale;
    memo.box = box;
    memo.wrap = text.wrap;
    memo.bold = text.bold;
    memo.padding = text.padding;
    memo.padded = size > 0 && pad > 0 && out.box.w < box.w;
    memo.renderer = &renderer;
    memo.pixelSize = out.pixelSize;
    memo.breakWords = out.breakWords;
    memo.fits = out.fits;
  }
  return out;
}

TextDraw LabelDraw(Renderer& renderer, const Text& text, Rect box, float scale, bool mirrored, bool& fits) {
  const FittedText fit = FitText(renderer, text, box, scale, true);
  TextDraw t;
  t.text = text.text;
  t.pixelSize = fit.pixelSize;
  t.color = text.color;
  t.box = fit.box;  // less its padding when the text fits so
  t.hAlign = LaidOutAlign(text.horizontal, mirrored);
  t.vAlign = text.vertical;
  t.wrap = text.wrap;
  t.breakWords = fit.breakWords;
  t.bold = text.bold;
  fits = fit.fits;
  return t;
}

bool TextFitsBox(Runtime& runtime, const Text& text) {
  const RectTransform* rt = text.gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  if (text.text.empty()) return true;
  RenderSystem* render = runtime.GetSystem<RenderSystem>();
  if (!render) {
    NullRenderer estimate;
    const CanvasMapping map = CanvasMapping::ForOutput(estimate.outputSize());
    return FitText(estimate, text, map.CanvasToOutput(rt->CanvasRect()), map.scale, false).fits;
  }
  Renderer& renderer = render->renderer();
  const CanvasMapping map = CanvasMapping::ForOutput(renderer.outputSize());
  return FitText(renderer, text, map.CanvasToOutput(rt->CanvasRect()), map.scale, true).fits;
}

}  // namespace slant
