#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace slant {

namespace {

bool Inside(Vec2 size, Rect box) {
  // Half a pixel of slack: measured widths are whole pixels, boxes need not be.
  return size.x <= box.w + 0.5f && size.y <= box.h + 0.5f;
}

}  // namespace

FittedText FitText(Renderer& renderer, const Text& text, Rect box, float scale, bool remember) {
  Text::FitMemo& memo = text.fit_;
  if (remember && memo.valid && memo.renderer == &renderer && memo.fontSize == text.fontSize &&
      memo.minFontSize == text.minFontSize && memo.scale == scale && memo.box.w == box.w && memo.box.h == box.h &&
      memo.wrap == text.wrap && memo.bold == text.bold && memo.text == text.text)
    return {memo.pixelSize, memo.breakWords, memo.fits};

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
  const auto fitsAt = [&](int size) {
    t.pixelSize = static_cast<float>(size);
    return Inside(renderer.MeasureText(t), box);
  };
  FittedText out;
  if (text.text.empty() || fitsAt(top)) {
    out = {static_cast<float>(top), false, true};
  } else if (floor < top && fitsAt(floor)) {
    // The largest size that fits, between the floor (fits) and the top (does not).
    int lo = floor, hi = top;
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      (fitsAt(mid) ? lo : hi) = mid;
    }
    out = {static_cast<float>(lo), false, true};
  } else {
    t.breakWords = text.wrap;
    out = {static_cast<float>(floor), t.breakWords, fitsAt(floor)};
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
    memo.renderer = &renderer;
    memo.pixelSize = out.pixelSize;
    memo.breakWords = out.breakWords;
    memo.fits = out.fits;
  }
  return out;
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
