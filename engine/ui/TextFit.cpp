#include "engine/ui/TextFit.h"

#include "engine/core/Object.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace slant {

bool TextFitsBox(Runtime& runtime, const Text& text) {
  const RectTransform* rt = text.gameObject().GetComponent<RectTransform>();
  if (!rt) return false;
  if (text.text.empty()) return true;
  NullRenderer estimate;
  RenderSystem* render = runtime.GetSystem<RenderSystem>();
  Renderer& renderer = render ? render->renderer() : static_cast<Renderer&>(estimate);
  const CanvasMapping map = CanvasMapping::ForOutput(renderer.outputSize());
  TextDraw t;
  t.text = text.text;
  t.pixelSize = map.CanvasToOutputLength(text.fontSize);
  t.box = map.CanvasToOutput(rt->CanvasRect());
  t.hAlign = text.horizontal;
  t.vAlign = text.vertical;
  t.wrap = text.wrap;
  t.bold = text.bold;
  const Vec2 size = renderer.MeasureText(t);
  // Half a pixel of slack: measured widths are whole pixels, boxes need not be.
  return size.x <= t.box.w + 0.5f && size.y <= t.box.h + 0.5f;
}

}  // namespace slant
