/*
 * Records each frame's draw calls in lists instead of drawing them, and estimates text layout
 * without loading a font. Clear starts a new record, and FillShape and DrawText append to it in
 * call order. Measuring and line placement both go through EstimateLines, which hands WrapLines a
 * width function built on per-character advances, so the two agree on where lines break and how
 * wide they are.
 */
#include "engine/render/NullRenderer.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/render/TextScript.h"

namespace slant {

void NullRenderer::Clear(Color c) {
  clearColor = c;
  shapes.clear();
  texts.clear();
  ++clears;
}

void NullRenderer::FillShape(const ShapeDraw& shape) { shapes.push_back(shape); }

void NullRenderer::DrawText(const TextDraw& text) {
  DrawnText& t = texts.emplace_back();
  t.text = std::string(text.text);
  t.draw = text;
  t.draw.text = t.text;
}

namespace {

// The estimate's advance of one code point, in ems: none for marks and format
// characters, a full em for wide (East Asian) characters, half an em otherwise.
float Advance(char32_t c) {
  if (IsCombiningMark(c)) return 0.0f;
  // Control characters count as nothing too, so a tab or newline adds no width.
  if ((U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_CF_MASK | U_GC_CC_MASK)) != 0) return 0.0f;
  const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return (width == U_EA_WIDE || width == U_EA_FULLWIDTH) ? 1.0f : 0.5f;
}

float EstimateWidth(std::string_view text, float pixelSize) {
  float w = 0;
  // DecodeUtf8 moves `i` past the character it reads, so the loop has no step of its own. At pixel
  // size 20, "A日" gives (0.5 + 1) × 20 = 30.
  for (std::size_t i = 0; i < text.size();) w += Advance(DecodeUtf8(text, i));
  return w * pixelSize;
}

}  // namespace

namespace {

// The estimate's lines of `d`: their spans and widths.
struct EstimatedLine {
  LineSpan span;
  float width = 0;
};
void EstimateLines(const TextDraw& d, std::vector<EstimatedLine>& out) {
  out.clear();
  if (d.text.empty()) return;
  thread_local std::vector<LineSpan> lines;
  const std::string_view s = d.text;
  // A width of 0 stands for no wrapping, so a wrapped box narrower than one pixel is passed as 1
  // to keep the two cases apart.
  WrapLines(
      s, d.wrap ? std::max(1.0f, d.box.w) : 0.0f, d.breakWords,
      [&](std::size_t b, std::size_t e) { return EstimateWidth(s.substr(b, e - b), d.pixelSize); }, lines);
  for (const LineSpan& l : lines) out.push_back({l, EstimateWidth(s.substr(l.begin, l.end - l.begin), d.pixelSize)});
}

}  // namespace

Vec2 NullRenderer::MeasureText(const TextDraw& text) {
  thread_local std::vector<EstimatedLine> lines;
  EstimateLines(text, lines);
  float widest = 0;
  for (const EstimatedLine& l : lines) widest = std::max(widest, l.width);
  // Empty text has no lines and measures 0 by 0.
  return {widest, static_cast<float>(lines.size()) * text.pixelSize * 1.2f};
}

std::vector<Rect> NullRenderer::LineBoxes(const TextDraw& text) const {
  std::vector<EstimatedLine> lines;
  EstimateLines(text, lines);
  const float lineHeight = text.pixelSize * 1.2f, height = static_cast<float>(lines.size()) * lineHeight;
  float y = text.box.y;
  // Two lines at pixel size 20 are 48 high, so a box 100 high moves them down by 26 here, or by 52
  // for Bottom. Text taller than the box gets a negative offset and starts above it.
  if (text.vAlign == VAlign::Middle) y += (text.box.h - height) * 0.5f;
  if (text.vAlign == VAlign::Bottom) y += text.box.h - height;
  const std::string_view s = text.text;
  std::vector<Rect> boxes;
  for (const EstimatedLine& l : lines) {
    // The paragraph the line belongs to.
    const std::size_t newline = l.span.begin == 0 ? std::string_view::npos : s.rfind('\n', l.span.begin - 1);
    const std::size_t paraBegin = newline == std::string_view::npos ? 0 : newline + 1;
    // The last paragraph has no newline after it; find then returns npos, which min cuts to the
    // text's end.
    const std::size_t paraEnd = std::min(s.find('\n', l.span.begin), s.size());
    // Direction is resolved per paragraph, so Start can put lines of one text on different sides.
    const HAlign side = PhysicalAlign(text.hAlign, ParagraphIsRightToLeft(s.substr(paraBegin, paraEnd - paraBegin)));
    float x = text.box.x;
    if (side == HAlign::Centre) x += (text.box.w - l.width) * 0.5f;
    if (side == HAlign::Right) x += text.box.w - l.width;
    boxes.push_back({x, y, l.width, lineHeight});
    y += lineHeight;
  }
  return boxes;
}

bool NullRenderer::SaveScreenshot(const std::filesystem::path& path) {
  Debug::LogError("render: no screenshot " + path.string() + " from the headless renderer");
  return false;
}

}  // namespace slant
