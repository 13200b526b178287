#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Debug.h"

namespace slant {

namespace {

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0; }
// Ideographs and kana may break on either side; hangul breaks at spaces like Latin.
bool BreaksAround(char32_t c) {
  const Script s = ScriptOf(c);
  return (s == Script::Han && !(c >= 0x3001 && c <= 0x3002) && !(c >= 0xFF01 && c <= 0xFF0F)) || s == Script::Kana;
}

std::size_t TrimEnd(std::string_view text, std::size_t begin, std::size_t end) {
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
  return end;
}

// Keeps the strongest coverage of each pixel: the text is white, only alpha varies.
void ComposeAlpha(SDL_Surface* dst, SDL_Surface* src, int x0, int y0) {
  SDL_Surface* s = src;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
  }
  for (int y = 0; y < s->h; ++y) {
    const int dy = y0 + y;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
    for (int x = 0; x < s->w; ++x) {
      const int dx = x0 + x;
      if (dx < 0 || dx >= dst->w) continue;
      const Uint32 a = in[x] >> 24;
      if (a > (out[dx] >> 24)) out[dx] = (a << 24) | 0x00FFFFFFu;
    }
  }
  if (s != src) SDL_FreeSurface(s);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) { entries_.reserve(kMaxEntries); }

TextCache::~TextCache() {
  for (auto& e : entries_) Release(e);
}

void TextCache::Release(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
}

const TextCache::Entry& TextCache::Get(const TextDraw& d) {
  const int size = std::max(1, static_cast<int>(std::lround(d.pixelSize)));
  const int wrap = d.wrap ? std::max(1, static_cast<int>(std::lround(d.box.w))) : 0;
  std::size_t hash = std::hash<std::string_view>{}(d.text);
  hash ^= (static_cast<std::size_t>(size) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(wrap) << 20) ^
          (static_cast<std::size_t>(d.hAlign) << 8) ^ (d.bold ? 0x5555u : 0u);
  for (auto& e : entries_) {
    if (e.hash == hash && e.pixelSize == size && e.wrapWidth == wrap && e.align == d.hAlign && e.bold == d.bold &&
        e.text == d.text) {
      e.lastUsed = frame_;
      return e;
    }
  }
  if (entries_.size() >= kMaxEntries) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
    Release(*oldest);
    *oldest = std::move(entries_.back());
    entries_.pop_back();
  }
  Entry& e = entries_.emplace_back();
  e.hash = hash;
  e.text = std::string(d.text);
  e.pixelSize = size;
  e.wrapWidth = wrap;
  e.align = d.hAlign;
  e.bold = d.bold;
  e.lastUsed = frame_;
  Rasterise(e);
  ++rasterCount_;
  return e;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  for (std::size_t i = 0; i < entries_.size();) {
    if (frame_ - entries_[i].lastUsed > kUnusedFrames) {
      Release(entries_[i]);
      if (i + 1 != entries_.size()) entries_[i] = std::move(entries_.back());
      entries_.pop_back();
    } else {
      ++i;
    }
  }
}

void TextCache::FontRuns(std::string_view text, int size, bool bold, std::vector<TextRun>& runs) {
  SplitByScript(text, runs);
  TTF_Font* latin = nullptr;
  thread_local std::vector<TextRun> covered;
  covered.clear();
  bool changed = false;
  for (const TextRun& run : runs) {
    TTF_Font* font = run.script == Script::Latin ? nullptr : fonts_.Get(run.script, size, bold);
    if (!font) {
      covered.push_back(run);
      continue;
    }
    // Split off stretches the face cannot draw but the Latin face can.
    std::size_t start = run.begin;
    bool startLatin = false;
    for (std::size_t i = run.begin; i < run.end;) {
      const std::size_t at = i;
      const char32_t c = DecodeUtf8(text, i);
      bool useLatin = false;
      if (!IsCombiningMark(c) && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
        if (!latin) latin = fonts_.Get(Script::Latin, size, bold);
        useLatin = latin && TTF_GlyphIsProvided32(latin, static_cast<Uint32>(c));
      }
      if (at == run.begin) {
        startLatin = useLatin;
      } else if (useLatin != startLatin) {
        covered.push_back({start, at, startLatin ? Script::Latin : run.script, run.level});
        start = at;
        startLatin = useLatin;
        changed = true;
      }
    }
    covered.push_back({start, run.end, startLatin ? Script::Latin : run.script, run.level});
    changed |= startLatin;
  }
  if (changed) runs.swap(covered);
}

int TextCache::MeasureSpan(std::string_view text, int size, bool bold) {
  if (text.empty()) return 0;
  thread_local std::vector<TextRun> runs;
  FontRuns(text, size, bold, runs);
  int total = 0;
  for (const auto& r : runs) {
    TTF_Font* font = fonts_.Get(r.script, size, bold);
    if (!font) continue;
    fonts_.PrepareShaping(font, r.script, r.rightToLeft());
    scratch_.assign(text.substr(r.begin, r.end - r.begin));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

void TextCache::BreakLines(std::string_view text, int size, bool bold, int wrapWidth, std::vector<Line>& lines) {
  lines.clear();
  const auto emit = [&](std::size_t b, std::size_t e) {
    e = TrimEnd(text, b, e);
    lines.push_back({b, e, MeasureSpan(text.substr(b, e - b), size, bold)});
  };
  std::size_t paraStart = 0;
  while (paraStart <= text.size()) {
    std::size_t paraEnd = text.find('\n', paraStart);
    if (paraEnd == std::string_view::npos) paraEnd = text.size();
    if (wrapWidth <= 0) {
      emit(paraStart, paraEnd);
    } else {
      // Break opportunities: after spaces, and on both sides of ideographs and kana.
      thread_local std::vector<std::size_t> breaks;
      breaks.clear();
      bool prevSpace = false, prevIdeo = false;
      for (std::size_t i = paraStart; i < paraEnd;) {
        const std::size_t at = i;
        const char32_t c = DecodeUtf8(text, i);
        const bool space = IsSpace(c), ideo = BreaksAround(c);
        if (at > paraStart && !IsCombiningMark(c) && ((prevSpace && !space) || ideo || prevIdeo)) breaks.push_back(at);
        prevSpace = space;
        prevIdeo = ideo;
      }
      breaks.push_back(paraEnd);

      std::size_t lineStart = paraStart, segStart = paraStart;
      int width = 0;
      for (std::size_t segEnd : breaks) {
        const std::size_t trimmed = TrimEnd(text, segStart, segEnd);
        const int wTrim = MeasureSpan(text.substr(segStart, trimmed - segStart), size, bold);
        if (segStart > lineStart && width + wTrim > wrapWidth) {
          emit(lineStart, segStart);
          lineStart = segStart;
          width = 0;
        }
        if (segStart == lineStart && wTrim > wrapWidth) {
          // One word wider than the box: break it between letters.
          std::size_t chunk = segStart;
          for (std::size_t i = segStart; i < trimmed;) {
            std::size_t next = i;
            DecodeUtf8(text, next);
            while (next < trimmed) {  // keep marks with their letter
              std::size_t peek = next;
              if (!IsCombiningMark(DecodeUtf8(text, peek))) break;
              next = peek;
            }
            if (i > chunk && MeasureSpan(text.substr(chunk, next - chunk), size, bold) > wrapWidth) {
              emit(chunk, i);
              chunk = i;
            }
            i = next;
          }
          lineStart = chunk;
          width = MeasureSpan(text.substr(chunk, segEnd - chunk), size, bold);
        } else {
          width += segEnd == trimmed ? wTrim : MeasureSpan(text.substr(segStart, segEnd - segStart), size, bold);
        }
        segStart = segEnd;
      }
      emit(lineStart, paraEnd);
    }
    if (paraEnd == text.size()) break;
    paraStart = paraEnd + 1;
  }
}

void TextCache::Rasterise(Entry& e) {
  thread_local std::vector<Line> lines;
  BreakLines(e.text, e.pixelSize, e.bold, e.wrapWidth, lines);
  const std::string_view text = e.text;

  // Line metrics: the tallest face used on the line; an empty line is as tall as Latin.
  struct Metrics {
    int ascent = 0, height = 0;
  };
  thread_local std::vector<Metrics> metrics;
  metrics.assign(lines.size(), {});
  TTF_Font* latin = fonts_.Get(Script::Latin, e.pixelSize, e.bold);
  int width = 0, height = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    FontRuns(text.substr(lines[l].begin, lines[l].end - lines[l].begin), e.pixelSize, e.bold, runs_);
    Metrics& m = metrics[l];
    const auto take = [&](TTF_Font* f) {
      if (!f) return;
      m.ascent = std::max(m.ascent, TTF_FontAscent(f));
      m.height = std::max(m.height, std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)));
    };
    if (runs_.empty()) take(latin);
    for (const auto& r : runs_) take(fonts_.Get(r.script, e.pixelSize, e.bold));
    width = std::max(width, lines[l].width);
    height += m.height;
  }
  e.width = width;
  e.height = height;
  if (width <= 0 || height <= 0) return;

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) {
    Debug::LogError(std::string("text: no memory for a ") + std::to_string(width) + "x" + std::to_string(height) +
                    " text image (" + SDL_GetError() + ")");
    return;
  }
  SDL_FillRect(target, nullptr, 0);
  const SDL_Color white{255, 255, 255, 255};
  int top = 0;
  bool drewAny = false;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const std::string_view lineText = text.substr(line.begin, line.end - line.begin);
    const float slack = static_cast<float>(width - line.width);
    int x = static_cast<int>(
        std::lround(e.align == HAlign::Left ? 0.0f : (e.align == HAlign::Centre ? slack * 0.5f : slack)));
    FontRuns(lineText, e.pixelSize, e.bold, runs_);
    VisualOrder(runs_, order_);
    for (int idx : order_) {
      const TextRun& r = runs_[idx];
      TTF_Font* font = fonts_.Get(r.script, e.pixelSize, e.bold);
      if (!font) continue;
      fonts_.PrepareShaping(font, r.script, r.rightToLeft());
      scratch_.assign(lineText.substr(r.begin, r.end - r.begin));
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) continue;
      if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, scratch_.c_str(), white)) {
        ComposeAlpha(target, glyphs, x, top + metrics[l].ascent - TTF_FontAscent(font));
        SDL_FreeSurface(glyphs);
        drewAny = true;
      }
      x += w;
    }
    top += metrics[l].height;
  }
  if (drewAny) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, target);
    if (e.texture)
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    else
      Debug::LogError(std::string("text: could not make a texture (") + SDL_GetError() + ")");
  }
  SDL_FreeSurface(target);
}

}  // namespace slant
