#include "engine/render/NullRenderer.h"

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

Vec2 NullRenderer::MeasureText(const TextDraw& text) {
  const float advance = text.pixelSize * 0.5f, lineHeight = text.pixelSize * 1.2f;
  float widest = 0, line = 0, word = 0;
  int lines = text.text.empty() ? 0 : 1;
  const auto newLine = [&] {
    widest = std::max(widest, line);
    line = 0;
    ++lines;
  };
  for (std::size_t i = 0; i < text.text.size();) {
    const char32_t c = DecodeUtf8(text.text, i);
    if (c == '\n') {
      line += word;
      word = 0;
      newLine();
      continue;
    }
    word += advance;
    if (c == ' ') {
      if (text.wrap && line > 0 && line + word - advance > text.box.w) newLine();
      line += word;
      word = 0;
    }
  }
  if (text.wrap && line > 0 && line + word > text.box.w) newLine();
  line += word;
  widest = std::max(widest, line);
  return {widest, lines * lineHeight};
}

bool NullRenderer::SaveScreenshot(const std::filesystem::path& path) {
  Debug::LogError("render: no screenshot " + path.string() + " from the headless renderer");
  return false;
}

}  // namespace slant
