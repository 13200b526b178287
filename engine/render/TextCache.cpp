#include "engine/render/TextCache.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/Debug.h"

namespace slant {

namespace {

// Characters that are not drawn as glyphs of their own: controls, joiners and other
// format characters, and spaces (a face without them still advances).
bool NeedsNoGlyph(char32_t c) {
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & (U_GC_CC_MASK | U_GC_CF_MASK | U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)) != 0;
}

// Keeps the strongest coverage of each pixel, in the text's colour.
void ComposeAlpha(SDL_Surface* dst, SDL_Surface* src, int x0, int y0, Uint32 rgb) {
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
      if (a > (out[dx] >> 24)) out[dx] = (a << 24) | rgb;
    }
  }
  if (s != src) SDL_FreeSurface(s);
}

std::size_t KeyHash(std::string_view text, int size, int wrap, const TextDraw& d) {
  std::size_t hash = std::hash<std::string_view>{}(text);
  hash ^= (static_cast<std::size_t>(size) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(wrap) << 20) ^
          (static_cast<std::size_t>(d.hAlign) << 8) ^ (d.bold ? 0x5555u : 0u) ^ (d.breakWords ? 0xA0A0000u : 0u);
  return hash;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), slots_(kSlots, -1) {
  entries_.reserve(kMaxEntries);
}

void TextCache::Index(std::size_t i) {
  std::size_t p = entries_[i].hash & (kSlots - 1);
  while (slots_[p] >= 0) p = (p + 1) & (kSlots - 1);
  slots_[p] = static_cast<int>(i);
}

void TextCache::Reindex() {
  std::fill(slots_.begin(), slots_.end(), -1);
  for (std::size_t i = 0; i < entries_.size(); ++i) Index(i);
}

void TextCache::Remove(std::size_t i) {
  Release(entries_[i]);
  if (i + 1 != entries_.size()) entries_[i] = std::move(entries_.back());
  entries_.pop_back();
}

TextCache::~TextCache() {
  for (auto& e : entries_) Release(e);
}

void TextCache::Release(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  bytes_ -= std::min(bytes_, e.bytes);
  e.bytes = 0;
}

TextCache::Entry* TextCache::Find(const TextDraw& d, int size, int wrap, bool matchColour) {
  const std::size_t hash = KeyHash(d.text, size, wrap, d);
  Entry* layoutOnly = nullptr;
  for (std::size_t p = hash & (kSlots - 1); slots_[p] >= 0; p = (p + 1) & (kSlots - 1)) {
    Entry& e = entries_[static_cast<std::size_t>(slots_[p])];
    if (e.hash != hash || e.pixelSize != size || e.wrapWidth != wrap || e.align != d.hAlign || e.bold != d.bold ||
        e.breakWords != d.breakWords || e.text != d.text)
      continue;
    if (!matchColour) return &e;
    if (e.rasterised && e.color.r == d.color.r && e.color.g == d.color.g && e.color.b == d.color.b) return &e;
    if (!e.rasterised) layoutOnly = &e;
  }
  return layoutOnly;
}

TextCache::Entry& TextCache::Add(const TextDraw& d, int size, int wrap, bool layOut) {
  if (entries_.size() >= kMaxEntries) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
    Remove(static_cast<std::size_t>(oldest - entries_.begin()));
    Reindex();
  }
  Entry& e = entries_.emplace_back();
  e.hash = KeyHash(d.text, size, wrap, d);
  e.text = std::string(d.text);
  e.pixelSize = size;
  e.wrapWidth = wrap;
  e.align = d.hAlign;
  e.bold = d.bold;
  e.breakWords = d.breakWords;
  e.color = d.color;
  e.lastUsed = frame_;
  Index(entries_.size() - 1);
  if (layOut) LayOut(e);  // rasterising lays it out anyway
  return e;
}

const TextCache::Entry& TextCache::Measure(const TextDraw& d) {
  const int size = std::max(1, static_cast<int>(std::lround(d.pixelSize)));
  const int wrap = d.wrap ? std::max(1, static_cast<int>(std::lround(d.box.w))) : 0;
  if (Entry* e = Find(d, size, wrap, false)) {
    e->lastUsed = frame_;
    return *e;
  }
  return Add(d, size, wrap, true);
}

const TextCache::Entry& TextCache::Get(const TextDraw& d) {
  const int size = std::max(1, static_cast<int>(std::lround(d.pixelSize)));
  const int wrap = d.wrap ? std::max(1, static_cast<int>(std::lround(d.box.w))) : 0;
  Entry* e = Find(d, size, wrap, true);
  if (!e) {
    // Same layout in another colour: copy the layout, rasterise the new colour.
    e = &Add(d, size, wrap, false);
  }
  e->lastUsed = frame_;
  if (!e->rasterised) {
    e->color = d.color;
    Rasterise(*e);
    e->rasterised = true;
    ++rasterCount_;
    Trim();
    // Trim may have moved entries: find this one again.
    e = Find(d, size, wrap, true);
  }
  return *e;
}

void TextCache::Trim() {
  // Textures drawn this frame or the one before stay, whatever they cost.
  bool removed = false;
  while (bytes_ > kMaxBytes) {
    std::size_t victim = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.texture && e.lastUsed + 1 < frame_ && (victim == entries_.size() || e.lastUsed < entries_[victim].lastUsed))
        victim = i;
    }
    if (victim == entries_.size()) break;
    Remove(victim);
    removed = true;
  }
  if (removed) Reindex();
}

void TextCache::SetLanguage(std::string_view language) {
  if (!fonts_.SetHanForms(FontLibrary::HanFormsFor(language))) return;
  while (!entries_.empty()) Remove(entries_.size() - 1);
  Reindex();
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  bool removed = false;
  for (std::size_t i = 0; i < entries_.size();) {
    if (frame_ - entries_[i].lastUsed > kUnusedFrames) {
      Remove(i);
      removed = true;
    } else {
      ++i;
    }
  }
  if (removed) Reindex();
}

void TextCache::ReportMissing(char32_t c, std::string_view text) {
  if (std::find(missing_.begin(), missing_.end(), c) != missing_.end()) return;
  missing_.push_back(c);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  Debug::LogError(std::string("text: no installed font can draw ") + code + " in \"" + EscapeForLog(text) + "\"");
}

void TextCache::Pieces(std::string_view text, std::string_view whole, ParagraphDirection dir, int size, bool bold,
                       std::vector<Piece>& pieces) {
  pieces.clear();
  SplitByScript(text, runs_, dir);
  const int latinFace = fonts_.FaceFor(Script::Latin, bold);
  TTF_Font* latin = nullptr;
  for (const TextRun& run : runs_) {
    const int runFace = fonts_.FaceFor(run.script, bold);
    TTF_Font* font = fonts_.Open(runFace, size);
    if (!font) {  // the family has no font: logged once by the library
      pieces.push_back({run.begin, run.end, run.script, -1, run.level});
      continue;
    }
    // Letters the family's face lacks go to the Latin face (Hebrew faces have no
    // digits), else to any installed face that has them; marks stay on their letter.
    int face = runFace;
    std::size_t start = run.begin;
    for (std::size_t i = run.begin; i < run.end;) {
      const std::size_t at = i;
      const char32_t c = DecodeUtf8(text, i);
      int want = face;
      if (!IsCombiningMark(c) || at == run.begin) {
        want = runFace;
        if (!NeedsNoGlyph(c) && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
          if (!latin) latin = fonts_.Open(latinFace, size);
          if (latin && TTF_GlyphIsProvided32(latin, static_cast<Uint32>(c))) {
            want = latinFace;
          } else {
            const int other = fonts_.FaceForChar(c, bold);
            if (other >= 0)
              want = other;
            else
              ReportMissing(c, whole);
          }
        }
      }
      if (want != face && at > start) {
        pieces.push_back({start, at, run.script, face, run.level});
        start = at;
      }
      face = want;
    }
    pieces.push_back({start, run.end, run.script, face, run.level});
  }
}

int TextCache::MeasureSpan(std::string_view text, std::string_view whole, ParagraphDirection dir, int size, bool bold) {
  if (text.empty()) return 0;
  thread_local std::vector<Piece> pieces;
  Pieces(text, whole, dir, size, bold, pieces);
  int total = 0;
  for (const auto& p : pieces) {
    TTF_Font* font = fonts_.Open(p.face, size);
    if (!font) continue;
    fonts_.PrepareShaping(font, p.script, (p.level & 1) != 0);
    scratch_.assign(text.substr(p.begin, p.end - p.begin));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

void TextCache::BreakLines(const Entry& e, std::vector<Line>& lines) {
  lines.clear();
  const std::string_view text = e.text;
  thread_local std::vector<LineSpan> spans;
  // A paragraph's direction holds for all its lines.
  std::size_t paraStart = 0, paraEnd = 0;
  ParagraphDirection dir = ParagraphDirection::LeftToRight;
  const auto directionAt = [&](std::size_t b) {
    if (b < paraStart || b > paraEnd || paraEnd == 0) {
      paraStart = text.rfind('\n', b == 0 ? 0 : b - 1);
      paraStart = (paraStart == std::string_view::npos || b == 0) ? 0 : paraStart + 1;
      paraEnd = text.find('\n', b);
      if (paraEnd == std::string_view::npos) paraEnd = text.size();
      dir = ParagraphIsRightToLeft(text.substr(paraStart, paraEnd - paraStart)) ? ParagraphDirection::RightToLeft
                                                                                : ParagraphDirection::LeftToRight;
    }
    return dir;
  };
  WrapLines(
      text, static_cast<float>(e.wrapWidth), e.breakWords,
      [&](std::size_t b, std::size_t end) {
        return static_cast<float>(MeasureSpan(text.substr(b, end - b), text, directionAt(b), e.pixelSize, e.bold));
      },
      spans);
  for (const LineSpan& s : spans) {
    const ParagraphDirection d = directionAt(s.begin);
    lines.push_back({s.begin, s.end, d == ParagraphDirection::RightToLeft,
                     MeasureSpan(text.substr(s.begin, s.end - s.begin), text, d, e.pixelSize, e.bold)});
  }
}

void TextCache::Place(Entry& e, const std::vector<Line>& lines, const std::vector<int>& heights) {
  e.strips.clear();
  e.placed = e.align;
  if (e.align != HAlign::Start && e.align != HAlign::End) return;
  // Lines with nothing drawn on them have no side to keep.
  bool left = false, right = false;
  for (const Line& line : lines) {
    if (line.width <= 0) continue;
    (PhysicalAlign(e.align, line.rtl) == HAlign::Right ? right : left) = true;
  }
  e.placed = right && !left ? HAlign::Right : HAlign::Left;
  if (!left || !right) return;
  int top = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    e.strips.push_back({top, heights[l], PhysicalAlign(e.align, lines[l].rtl) == HAlign::Right});
    top += heights[l];
  }
}

namespace {
struct Metrics {
  int ascent = 0, height = 0;
};
}  // namespace

void TextCache::LayOut(Entry& e) {
  thread_local std::vector<Line> lines;
  thread_local std::vector<int> heights;
  BreakLines(e, lines);
  heights.clear();
  const std::string_view text = e.text;
  TTF_Font* latin = fonts_.Get(Script::Latin, e.pixelSize, e.bold);
  int width = 0, height = 0;
  for (const Line& line : lines) {
    Pieces(text.substr(line.begin, line.end - line.begin), text,
           line.rtl ? ParagraphDirection::RightToLeft : ParagraphDirection::LeftToRight, e.pixelSize, e.bold, pieces_);
    // A line is as tall as the tallest face on it; an empty line is as tall as Latin.
    int h = 0;
    const auto take = [&](TTF_Font* f) {
      if (f) h = std::max(h, std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)));
    };
    if (pieces_.empty()) take(latin);
    for (const auto& p : pieces_) take(fonts_.Open(p.face, e.pixelSize));
    width = std::max(width, line.width);
    height += h;
    heights.push_back(h);
  }
  e.width = width;
  e.height = height;
  Place(e, lines, heights);
}

void TextCache::Rasterise(Entry& e) {
  thread_local std::vector<Line> lines;
  BreakLines(e, lines);
  const std::string_view text = e.text;
  thread_local std::vector<Metrics> metrics;
  metrics.assign(lines.size(), {});
  TTF_Font* latin = fonts_.Get(Script::Latin, e.pixelSize, e.bold);
  int width = 0, height = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    Pieces(text.substr(lines[l].begin, lines[l].end - lines[l].begin), text,
           lines[l].rtl ? ParagraphDirection::RightToLeft : ParagraphDirection::LeftToRight, e.pixelSize, e.bold,
           pieces_);
    Metrics& m = metrics[l];
    const auto take = [&](TTF_Font* f) {
      if (!f) return;
      m.ascent = std::max(m.ascent, TTF_FontAscent(f));
      m.height = std::max(m.height, std::max(TTF_FontLineSkip(f), TTF_FontHeight(f)));
    };
    if (pieces_.empty()) take(latin);
    for (const auto& p : pieces_) take(fonts_.Open(p.face, e.pixelSize));
    width = std::max(width, lines[l].width);
    height += m.height;
  }
  e.width = width;
  e.height = height;
  thread_local std::vector<int> heights;
  heights.clear();
  for (const Metrics& m : metrics) heights.push_back(m.height);
  Place(e, lines, heights);
  if (width <= 0 || height <= 0) return;

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) {
    Debug::LogError(std::string("text: no memory for a ") + std::to_string(width) + "x" + std::to_string(height) +
                    " text image (" + SDL_GetError() + ")");
    return;
  }
  SDL_FillRect(target, nullptr, 0);
  const Uint32 rgb = (Uint32{e.color.r} << 16) | (Uint32{e.color.g} << 8) | Uint32{e.color.b};
  const SDL_Color white{255, 255, 255, 255};
  int top = 0;
  bool drewAny = false;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const std::string_view lineText = text.substr(line.begin, line.end - line.begin);
    const float slack = static_cast<float>(width - line.width);
    const HAlign side = PhysicalAlign(e.align, line.rtl);
    int x =
        static_cast<int>(std::lround(side == HAlign::Left ? 0.0f : (side == HAlign::Centre ? slack * 0.5f : slack)));
    Pieces(lineText, text, line.rtl ? ParagraphDirection::RightToLeft : ParagraphDirection::LeftToRight, e.pixelSize,
           e.bold, pieces_);
    runs_.resize(pieces_.size());
    for (std::size_t i = 0; i < pieces_.size(); ++i) runs_[i].level = pieces_[i].level;
    VisualOrder(runs_, order_);
    for (int idx : order_) {
      const Piece& p = pieces_[static_cast<std::size_t>(idx)];
      TTF_Font* font = fonts_.Open(p.face, e.pixelSize);
      if (!font) continue;
      fonts_.PrepareShaping(font, p.script, (p.level & 1) != 0);
      scratch_.assign(lineText.substr(p.begin, p.end - p.begin));
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) continue;
      if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, scratch_.c_str(), white)) {
        ComposeAlpha(target, glyphs, x, top + metrics[l].ascent - TTF_FontAscent(font), rgb);
        SDL_FreeSurface(glyphs);
        drewAny = true;
      }
      x += w;
    }
    top += metrics[l].height;
  }
  if (drewAny) {
    e.texture = SDL_CreateTextureFromSurface(renderer_, target);
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      e.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
      bytes_ += e.bytes;
    } else {
      Debug::LogError(std::string("text: could not make a texture (") + SDL_GetError() + ")");
    }
  }
  SDL_FreeSurface(target);
}

}  // namespace slant
