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
  if ((U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_CF_MASK | U_GC_CC_MASK)) != 0) return 0.0f;
  const int width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
  return (width == U_EA_WIDE || width == U_EA_FULLWIDTH) ? 1.0f : 0.5f;
}

float EstimateWidth(std::string_view text, float pixelSize) {
  float w = 0;
  for (std::size_t i = 0; i < text.size();) w += Advance(DecodeUtf8(text, i));
  return w * pixelSize;
}

}  // namespace

Vec2 NullRenderer::MeasureText(const TextDraw& text) {
  if (text.text.empty()) return {0, 0};
  thread_local std::vector<LineSpan> lines;
  const std::string_view s = text.text;
  WrapLines(
      s, text.wrap ? std::max(1.0f, text.box.w) : 0.0f, text.breakWords,
      [&](std::size_t b, std::size_t e) { return EstimateWidth(s.substr(b, e - b), text.pixelSize); }, lines);
  float widest = 0;
  for (const LineSpan& l : lines)
    widest = std::max(widest, EstimateWidth(s.substr(l.begin, l.end - l.begin), text.pixelSize));
  return {widest, static_cast<float>(lines.size()) * text.pixelSize * 1.2f};
}

bool NullRenderer::SaveScreenshot(const std::filesystem::path& path) {
  Debug::LogError("render: no screenshot " + path.string() + " from the headless renderer");
  return false;
}

}  // namespace slant
