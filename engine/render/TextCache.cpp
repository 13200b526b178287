#include "engine/render/TextCache.h"

#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "engine/core/Debug.h"

namespace slant {

namespace {

// Characters that are not drawn as glyphs of their own: controls, joiners and other
// format characters, and spaces (a face without them still advances).
bool NeedsNoGlyph(char32_t c) {
  const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
  return (mask & (U_GC_CC_MASK | U_GC_CF_MASK | U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)) != 0;
}

const char* ShapingTag(Script s) { return ScriptTag(s == Script::Common ? Script::Latin : s); }

// Textures come in sizes a little larger than their texts, so that one let go of serves
// the next text of about its size (a score's next value, a label in another language).
// Steps of a quarter of the next power of two, at least 16 pixels: 16, 32, ... 64, 80, 96,
// 112, 128, 160, 192, 224, 256, 320, ...
int SizeClass(int pixels) {
  int pow2 = 16;
  while (pow2 < pixels) pow2 *= 2;
  const int step = std::max(16, pow2 / 4);
  return (pixels + step - 1) / step * step;
}

std::size_t KeyHash(std::string_view text, int size, int wrap, const TextDraw& d) {
  std::size_t hash = std::hash<std::string_view>{}(text);
  hash ^= (static_cast<std::size_t>(size) * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::size_t>(wrap) << 20) ^
          (static_cast<std::size_t>(d.hAlign) << 8) ^ (d.bold ? 0x5555u : 0u) ^ (d.breakWords ? 0xA0A0000u : 0u);
  return hash;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer), shaping_(hb_buffer_create()), slots_(kSlots, -1) {
  SDL_RendererInfo info{};
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // Every entry's storage is made now and kept: an entry let go of is a spare for the
  // next text, with the room its vectors and string grew to.
  entries_.reserve(kMaxEntries);
  spareEntries_.reserve(kMaxEntries);
  spareEntries_.resize(kSpares);
  for (Entry& e : spareEntries_) {
    e.text.reserve(64);
    e.lines.reserve(2);
    e.pieces.reserve(4);
  }
  // Room for composing a text as wide as a phone's screen and a few lines tall; pages not
  // yet written take no memory.
  raster_.reserve(std::size_t{1080} * 512);
  shaped_.reserve(512);
  shapedRuns_.reserve(64);
  hb_buffer_pre_allocate(shaping_, 512);
  spareTextures_.reserve(kSpareTextures);
}

int TextCache::textureCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.texture; }));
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
  // Its storage is kept for the next text (a changing score makes one every frame).
  spareEntries_.push_back(std::move(entries_[i]));
  if (i + 1 != entries_.size()) entries_[i] = std::move(entries_.back());
  entries_.pop_back();
}

TextCache::~TextCache() {
  for (auto& e : entries_) Release(e);
  for (const SpareTexture& t : spareTextures_) SDL_DestroyTexture(t.texture);
  hb_buffer_destroy(shaping_);
}

void TextCache::Release(Entry& e) {
  if (e.texture) {
    // A small one is kept for a text of the same size (a score's next value), else let go.
    if (spareTextures_.size() < kSpareTextures && e.bytes <= kMaxSpareBytes) {
      spareTextures_.push_back({e.texture, e.textureWidth, e.textureHeight});
    } else {
      SDL_DestroyTexture(e.texture);
    }
  }
  e.texture = nullptr;
  e.reserved = false;
  bytes_ -= std::min(bytes_, e.bytes);
  e.bytes = 0;
}

bool TextCache::SameStyle(const Entry& a, const Entry& b) {
  return a.place.w == b.place.w && a.place.h == b.place.h && a.align == b.align && a.bold == b.bold &&
         a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b;
}

int TextCache::RoomWidth(const Entry& e) {
  // A short text of one line with digits in it (a score, a count, a distance) is given room for a couple of
  // characters more than it has, a line's height, so that its next values, which take its
  // place and its texture, fit there too; a wrapped one no more than its wrap width.
  if (e.lines.size() != 1 || e.text.size() > kShortText ||
      std::none_of(e.text.begin(), e.text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return e.width;
  const int room = e.width + e.height;
  return e.wrapWidth > 0 ? std::max(e.width, std::min(room, e.wrapWidth)) : room;
}

SDL_Texture* TextCache::MakeTexture(int width, int height) {
  // Streaming, so that a renderer reading a text's pixels back can read them where they
  // lie (see OffscreenRenderer) rather than copy the texture to a target of its own.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

SDL_Texture* TextCache::TakeTexture(Entry& e, int& width, int& height) {
  SDL_Texture* t = e.texture;
  width = e.textureWidth;
  height = e.textureHeight;
  e.texture = nullptr;
  e.reserved = false;
  e.rasterised = false;
  bytes_ -= std::min(bytes_, e.bytes);
  e.bytes = 0;
  return t;
}

SDL_Texture* TextCache::TextureOfSize(int& width, int& height, const Entry& forText) {
  // The text drawn in the same place in the same style in the frame before and not in this
  // one is the one this text takes the place of (a score's last value): its texture serves
  // when it is large enough, whatever its size class, so a changing text keeps one texture.
  // Else one drawn so in a box of the same size elsewhere (an arrow that moves to the other
  // side as it turns).
  Entry* replaced = nullptr;
  for (Entry& o : entries_) {
    if (forText.lastDrawn != frame_) break;  // prepared ahead, not drawn: it replaces nothing
    if (&o == &forText || !o.texture || o.textureWidth < forText.width || o.textureHeight < forText.height ||
        !SameStyle(o, forText))
      continue;
    const bool here = o.place.x == forText.place.x && o.place.y == forText.place.y;
    // A texture reserved (or made ready) in this box for a text never drawn is the box's (a
    // card's score, made ready as the scene starts for the value it will show).
    if (o.reserved && o.lastDrawn == 0 && here) {
      replaced = &o;
      break;
    }
    if (o.lastUsed + 1 != frame_ || o.lastDrawn == 0 || o.lastDrawn + 1 != frame_) continue;
    if (!replaced || here) replaced = &o;
    if (here) break;
  }
  if (replaced) return TakeTexture(*replaced, width, height);
  width = SizeClass(width);
  height = SizeClass(height);
  // A kept texture serves when it is of the size class or larger, up to twice its area
  // (a score of one digit more, a label in another language): the smallest that fits.
  const auto waste = [&](int w, int h) -> long {
    if (w < width || h < height) return -1;
    const long extra = static_cast<long>(w) * h - static_cast<long>(width) * height;
    return extra <= static_cast<long>(width) * height ? extra : -1;
  };
  std::size_t spare = spareTextures_.size();
  long best = -1;
  for (std::size_t i = 0; i < spareTextures_.size(); ++i) {
    const long w = waste(spareTextures_[i].width, spareTextures_[i].height);
    if (w >= 0 && (best < 0 || w < best)) {
      best = w;
      spare = i;
    }
  }
  if (spare < spareTextures_.size()) {
    SDL_Texture* t = spareTextures_[spare].texture;
    width = spareTextures_[spare].width;
    height = spareTextures_[spare].height;
    spareTextures_[spare] = spareTextures_.back();
    spareTextures_.pop_back();
    return t;
  }
  // Else the texture of the text drawn longest ago, if not drawn in this frame or the one
  // before (that text is rasterised again if it is drawn again).
  Entry* oldest = nullptr;
  for (Entry& e : entries_)
    if (e.texture && !e.reserved && e.lastUsed + 1 < frame_ && waste(e.textureWidth, e.textureHeight) >= 0 &&
        (!oldest || e.lastUsed < oldest->lastUsed))
      oldest = &e;
  if (oldest) return TakeTexture(*oldest, width, height);
  // None fits: the oldest spare goes, so the spares follow the sizes in use.
  if (spareTextures_.size() >= kSpareTextures) {
    SDL_DestroyTexture(spareTextures_.front().texture);
    spareTextures_.erase(spareTextures_.begin());
  }
  return MakeTexture(width, height);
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
  // Every screen draws Latin letters or digits, in both weights sooner or later (a banner
  // that appears later has both): with the first text the two Latin faces are opened, so
  // that a later label of the other weight opens no font in the middle of a scene.
  if (!latinOpened_) {
    latinOpened_ = true;
    // Each shapes a few letters once, so HarfBuzz makes its plan and reads the tables it
    // needs now, and FreeType readies the face's hinting.
    const int face = fonts_.FaceFor(Script::Latin, d.bold);
    if (face >= 0 && fonts_.Open(face, size))
      for (const bool bold : {d.bold, !d.bold})
        if (FontFace* f = fonts_.Open(fonts_.FaceFor(Script::Latin, bold), size))
          f->Shape("Ag 10.9", ShapingTag(Script::Latin), false, shaping_);
  }
  // The same text laid out already (drawn in another colour, or measured): its layout is
  // this one's. Entries never move here: the vector has room for them all.
  const Entry* like = Find(d, size, wrap, false);
  if (!spareEntries_.empty()) {
    entries_.push_back(std::move(spareEntries_.back()));
    spareEntries_.pop_back();
  } else {
    entries_.emplace_back();
  }
  Entry& e = entries_.back();
  e.hash = KeyHash(d.text, size, wrap, d);
  e.text.assign(d.text);
  e.rasterised = false;
  e.texture = nullptr;
  e.reserved = false;
  e.bytes = 0;
  e.width = e.height = 0;
  e.placed = HAlign::Left;
  e.strips.clear();
  e.laidOut = false;
  e.lines.clear();
  e.pieces.clear();
  e.pixelSize = size;
  e.wrapWidth = wrap;
  e.align = d.hAlign;
  e.bold = d.bold;
  e.breakWords = d.breakWords;
  e.color = d.color;
  e.lastUsed = frame_;
  e.lastDrawn = 0;
  e.place = Rect{};
  Index(entries_.size() - 1);
  if (like && like->laidOut) {
    e.laidOut = true;
    e.lines = like->lines;
    e.pieces = like->pieces;
    e.width = like->width;
    e.height = like->height;
    e.placed = like->placed;
    e.strips = like->strips;
  } else if (layOut) {
    LayOut(e);  // else rasterising lays it out
    fonts_.ReleasePages();
  }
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

void TextCache::Reserve(const TextDraw& d) {
  Measure(d);
  Entry* e = Find(d, std::max(1, static_cast<int>(std::lround(d.pixelSize))),
                  d.wrap ? std::max(1, static_cast<int>(std::lround(d.box.w))) : 0, false);
  if (!e || e->texture || e->width <= 0 || e->height <= 0) return;
  // A texture of its own, kept on the text for it (no other text takes it).
  const int width = SizeClass(RoomWidth(*e)), height = SizeClass(e->height);
  SDL_Texture* t = MakeTexture(width, height);
  if (!t) return;
  e->texture = t;
  e->reserved = true;
  e->place = d.box;
  // A software renderer makes what copying an image to a target takes on its first copy
  // there: one (transparent) pixel of the new texture is copied to the target now, in the
  // frames a scene's start fills, so the frame that first draws the text makes nothing.
  if (software_) {
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderCopy(renderer_, t, &one, &one);
  }
  e->textureWidth = width;
  e->textureHeight = height;
  e->bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  bytes_ += e->bytes;
}

Vec2 TextCache::MeasureAtLeast(const TextDraw& d, int knownSize) {
  const int size = std::max(1, static_cast<int>(std::lround(d.pixelSize)));
  knownSize = std::max(1, knownSize);
  if (d.breakWords && d.wrap) {  // words split between characters: no bound but the layout
    const Entry& e = Measure(d);
    return {static_cast<float>(e.width), static_cast<float>(e.height)};
  }
  TextDraw at = d;
  at.pixelSize = static_cast<float>(knownSize);
  const Entry& known = Measure(at);
  // Within rounding: each stretch's width is rounded up to whole pixels at both sizes,
  // and a line's height is a face's rounded metrics.
  const float k = static_cast<float>(size) / static_cast<float>(knownSize) * 0.995f;
  constexpr float kStretchSlack = 1, kLineSlack = 1;
  // A text none of whose paragraphs wrapped at the known size wraps at no smaller one
  // either: its lines are the known ones, scaled (and no line break opportunity is looked
  // for, nor any stretch shaped).
  const std::size_t paragraphs = static_cast<std::size_t>(std::count(known.text.begin(), known.text.end(), '\n')) + 1;
  if (!d.wrap || known.width <= 0 || known.lines.size() <= paragraphs) {
    const float lines = static_cast<float>(known.lines.size());
    return {
        std::max(0.0f, static_cast<float>(known.width) * k - kStretchSlack * static_cast<float>(known.pieces.size())),
        std::max(0.0f, static_cast<float>(known.height) * k - kLineSlack * lines)};
  }
  Stretches& st = stretches_;
  if (!st.valid || st.size != knownSize || st.bold != d.bold || st.text != known.text) {
    st.valid = false;
    st.text.assign(known.text);
    st.size = knownSize;
    st.bold = d.bold;
    st.list.clear();
    st.lineHeight = 0;
    for (const Line& line : known.lines)
      if (st.lineHeight == 0 || line.height < st.lineHeight) st.lineHeight = line.height;
    const std::string_view text = known.text;
    for (std::size_t paraStart = 0;;) {
      std::size_t paraEnd = text.find('\n', paraStart);
      if (paraEnd == std::string_view::npos) paraEnd = text.size();
      paragraph_.Set(text.substr(paraStart, paraEnd - paraStart));
      measured_.valid = false;
      LineBreaks(text.substr(paraStart, paraEnd - paraStart), breaks_);
      std::size_t from = paraStart;
      bool first = true;
      for (std::size_t b : breaks_) {
        const std::size_t to = paraStart + b;
        const int width = MeasureLine(known, paraStart, from, to);
        const int withSpaces = measured_.end < to ? MeasureLine(known, paraStart, from, to, false) : width;
        st.list.push_back({width, withSpaces, first});
        first = false;
        from = to;
      }
      if (first) st.list.push_back({0, 0, true});  // an empty paragraph is a line still
      if (paraEnd >= text.size()) break;
      paraStart = paraEnd + 1;
    }
    measured_.valid = false;
    st.valid = true;
  }
  // Greedy lines on the scaled widths, as the layout breaks them: a line takes each
  // stretch whose width (without trailing spaces) still fits after the ones before.
  const float wrapWidth = static_cast<float>(std::max(1, static_cast<int>(std::lround(d.box.w))));
  const auto scaled = [&](int width, int stretches) {
    return std::max(0.0f, static_cast<float>(width) * k - kStretchSlack * static_cast<float>(stretches));
  };
  int lines = 0, line = 0, count = 0;
  float widest = 0;
  for (const Stretch& s : st.list) {
    if (s.paragraph || scaled(line + s.width, count + 1) > wrapWidth) {
      ++lines;
      line = 0;
      count = 0;
    }
    // Lines may break where the scaled widths do not, so only the widest stretch (a
    // word no line can split) bounds the width.
    widest = std::max(widest, scaled(s.width, 1));
    line += s.withSpaces;
    ++count;
  }
  fonts_.ReleasePages();
  const float height = static_cast<float>(lines) * (static_cast<float>(st.lineHeight) * k - kLineSlack);
  return {widest, std::max(0.0f, height)};
}

const TextCache::Entry& TextCache::Get(const TextDraw& d, bool drawn) {
  const int size = std::max(1, static_cast<int>(std::lround(d.pixelSize)));
  const int wrap = d.wrap ? std::max(1, static_cast<int>(std::lround(d.box.w))) : 0;
  Entry* e = Find(d, size, wrap, true);
  if (!e) e = &Add(d, size, wrap, false);
  e->lastUsed = frame_;
  if (drawn) {
    e->lastDrawn = frame_;
    e->place = d.box;
    // From its first drawing on its texture is like any other's.
    e->reserved = false;
  } else if (!e->rasterised && e->lastDrawn == 0) {
    // Made ready ahead of its first drawing: no other text takes its texture till then.
    e->reserved = true;
  }
  if (!e->rasterised) {
    e->color = d.color;
    Rasterise(*e);
    fonts_.ReleasePages();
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
      if (e.texture && !e.reserved && e.lastUsed + 1 < frame_ &&
          (victim == entries_.size() || e.lastUsed < entries_[victim].lastUsed))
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
  fonts_.EndFrame();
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

int TextCache::MeasureLine(const Entry& e, std::size_t paragraph, std::size_t begin, std::size_t end, bool trim,
                           bool shape) {
  const std::string_view text = e.text;
  if (trim) end = detail::TrimLineEnd(text, begin, end);
  if (measured_.valid && measured_.begin == begin && measured_.end == end) return measured_.width;
  measured_.valid = true;
  measured_.begin = begin;
  measured_.end = end;
  measured_.width = 0;
  std::vector<Piece>& pieces = measured_.pieces;
  pieces.clear();
  if (begin >= end) return 0;
  paragraph_.Line(begin - paragraph, end - paragraph, runs_);
  const int size = e.pixelSize;
  const bool bold = e.bold;
  const int latinFace = fonts_.FaceFor(Script::Latin, bold);
  FontFace* latin = nullptr;
  for (const TextRun& run : runs_) {
    const std::size_t runBegin = paragraph + run.begin, runEnd = paragraph + run.end;
    const int runFace = fonts_.FaceFor(run.script, bold);
    FontFace* font = fonts_.Open(runFace, size);
    if (!font) {  // the family has no font: logged once by the library
      pieces.push_back({runBegin, runEnd, run.script, -1, run.level, 0});
      continue;
    }
    // Letters the family's face lacks go to the Latin face (Hebrew faces have no
    // digits), else to any installed face that has them; marks stay on their letter.
    int face = runFace;
    std::size_t start = runBegin;
    for (std::size_t i = runBegin; i < runEnd;) {
      const std::size_t at = i;
      const char32_t c = DecodeUtf8(text, i);
      int want = face;
      if (!IsCombiningMark(c) || at == runBegin) {
        want = runFace;
        if (!NeedsNoGlyph(c) && !font->HasGlyph(c)) {
          if (!latin) latin = fonts_.Open(latinFace, size);
          if (latin && latin->HasGlyph(c)) {
            want = latinFace;
          } else {
            const int other = fonts_.FaceForChar(c, bold);
            if (other >= 0)
              want = other;
            else
              ReportMissing(c, text);
          }
        }
      }
      if (want != face && at > start) {
        pieces.push_back({start, at, run.script, face, run.level, 0});
        start = at;
      }
      face = want;
    }
    pieces.push_back({start, runEnd, run.script, face, run.level, 0});
  }
  if (!shape) {  // the widths come from drawing the pieces
    measured_.valid = false;
    return 0;
  }
  // Each piece shaped once; its advance is kept for drawing.
  for (Piece& p : pieces) {
    FontFace* font = fonts_.Open(p.face, size);
    if (!font) continue;
    p.width =
        font->Shape(text.substr(p.begin, p.end - p.begin), ShapingTag(p.script), (p.level & 1) != 0, shaping_).width;
    measured_.width += p.width;
  }
  return measured_.width;
}

void TextCache::AddLine(Entry& e, std::size_t begin, std::size_t end, bool rtl, const std::vector<Piece>& pieces,
                        int width) {
  Line line;
  line.begin = begin;
  line.end = end;
  line.rtl = rtl;
  line.width = width;
  line.firstPiece = e.pieces.size();
  line.pieceCount = pieces.size();
  e.pieces.insert(e.pieces.end(), pieces.begin(), pieces.end());
  // A line is as tall as the tallest face on it; an empty line is as tall as Latin.
  const auto take = [&](const FontFace* f) {
    if (!f) return;
    line.ascent = std::max(line.ascent, f->ascent());
    line.height = std::max(line.height, std::max(f->lineSkip(), f->height()));
  };
  if (pieces.empty()) take(fonts_.Get(Script::Latin, e.pixelSize, e.bold));
  for (const Piece& p : pieces) take(fonts_.Open(p.face, e.pixelSize));
  e.lines.push_back(line);
}

void TextCache::BreakParagraph(Entry& e, std::size_t paraStart, std::size_t paraEnd) {
  const std::string_view text = e.text;
  const bool rtl = paragraph_.rightToLeft();
  const float wrapWidth = static_cast<float>(e.wrapWidth);
  // Most labels fit on one line: one shaping says so.
  const int whole = MeasureLine(e, paraStart, paraStart, paraEnd);
  if (static_cast<float>(whole) <= wrapWidth) {
    AddLine(e, paraStart, detail::TrimLineEnd(text, paraStart, paraEnd), rtl, measured_.pieces, whole);
    return;
  }
  LineBreaks(text.substr(paraStart, paraEnd - paraStart), breaks_);
  for (std::size_t& b : breaks_) b += paraStart;

  // Greedy lines: each takes as many words as fit, every candidate line shaped whole
  // once (kerning and joining across its words). A line keeps the runs and width of its
  // last shaping that fitted, so it is not shaped again; the first line's widths at each
  // opportunity are kept for balancing.
  lines_.clear();
  linePieces_.clear();
  firstWidths_.clear();
  const auto fits = [&](std::size_t b, std::size_t at) {
    const int w = MeasureLine(e, paraStart, b, at);
    const bool ok = static_cast<float>(w) <= wrapWidth;
    if (ok) {
      fit_.begin = measured_.begin;
      fit_.end = measured_.end;
      fit_.width = w;
      fit_.pieces.assign(measured_.pieces.begin(), measured_.pieces.end());
      if (b == paraStart) firstWidths_.push_back({at, w});
    }
    return ok;
  };
  const auto emit = [&](std::size_t b, std::size_t at) {
    const std::size_t end = detail::TrimLineEnd(text, b, at);
    const Measured* m = &fit_;
    if (fit_.begin != b || fit_.end != end) {
      MeasureLine(e, paraStart, b, at);
      m = &measured_;
    }
    lines_.push_back({b, end, m->width, linePieces_.size(), m->pieces.size()});
    linePieces_.insert(linePieces_.end(), m->pieces.begin(), m->pieces.end());
  };
  fit_.begin = fit_.end = 0;
  const bool split = detail::GreedyLines(text, paraStart, paraEnd, breaks_, e.breakWords, chars_, fits, emit);

  // Two lines of balanced length rather than a full line and a widow: the first line
  // ends earlier when that makes the longer of the two shorter (the second line's width
  // estimated from the whole paragraph's, then shaped to confirm it fits). A break at a
  // space goes before one between words written together (Thai puts spaces between
  // phrases, not words): when any such break keeps both lines within the width, it is
  // taken, even against a narrower pair of lines broken inside a phrase.
  if (lines_.size() == 2 && !split && firstWidths_.size() >= 2) {
    const std::size_t greedyEnd = lines_[0].end;
    const auto atSpace = [&](std::size_t at) {
      return at > paraStart && (text[at - 1] == ' ' || text[at - 1] == '\t');
    };
    const int greedyLonger = std::max(lines_[0].width, lines_[1].width);
    // Lines broken inside a phrase: each break at a space is weighed with its second
    // line shaped (the estimate counts the space, and a phrase is often just that much
    // narrower than the box); the narrowest pair that fits wins over the greedy lines.
    const bool greedyAtSpace = atSpace(lines_[1].begin);
    std::size_t best = 0;
    int limit = greedyLonger;
    if (!greedyAtSpace) {
      int bestLonger = std::numeric_limits<int>::max();
      for (std::size_t i = 0; i + 1 < firstWidths_.size(); ++i) {
        if (!atSpace(firstWidths_[i].at)) continue;
        const int second = MeasureLine(e, paraStart, firstWidths_[i].at, paraEnd);
        const int longer = std::max(firstWidths_[i].width, second);
        if (static_cast<float>(second) <= wrapWidth && longer < bestLonger) {
          bestLonger = longer;
          best = firstWidths_[i].at;
        }
      }
      if (best != 0) limit = std::numeric_limits<int>::max();
    }
    // Else the narrowest pair of the same kind as the greedy break (for text written
    // with spaces between words, every break).
    int bestLonger = greedyLonger;
    for (std::size_t i = 0; i + 1 < firstWidths_.size() && limit == greedyLonger; ++i) {
      if (greedyAtSpace && !atSpace(firstWidths_[i].at)) continue;
      const int first = firstWidths_[i].width;
      const int second = whole - first;  // the space at the break is counted in it
      const int longer = std::max(first, second);
      if (static_cast<float>(second) <= wrapWidth && longer < bestLonger) {
        bestLonger = longer;
        best = firstWidths_[i].at;
      }
    }
    if (best > paraStart && best < greedyEnd) {
      const int second = MeasureLine(e, paraStart, best, paraEnd);
      if (static_cast<float>(second) <= wrapWidth && std::max(second, 0) < limit) {
        const std::size_t secondEnd = measured_.end;
        pieceScratch_.assign(measured_.pieces.begin(), measured_.pieces.end());
        const int first = MeasureLine(e, paraStart, paraStart, best);
        const std::size_t firstEnd = measured_.end;
        if (std::max(first, second) < limit) {
          lines_.clear();
          linePieces_.clear();
          lines_.push_back({paraStart, firstEnd, first, 0, measured_.pieces.size()});
          linePieces_.insert(linePieces_.end(), measured_.pieces.begin(), measured_.pieces.end());
          lines_.push_back({best, secondEnd, second, linePieces_.size(), pieceScratch_.size()});
          linePieces_.insert(linePieces_.end(), pieceScratch_.begin(), pieceScratch_.end());
        }
      }
    }
  }
  for (const WrappedLine& l : lines_) {
    pieceScratch_.assign(linePieces_.begin() + static_cast<std::ptrdiff_t>(l.firstPiece),
                         linePieces_.begin() + static_cast<std::ptrdiff_t>(l.firstPiece + l.pieceCount));
    AddLine(e, l.begin, l.end, rtl, pieceScratch_, l.width);
  }
}

void TextCache::Place(Entry& e) {
  e.strips.clear();
  e.placed = e.align;
  if (e.align != HAlign::Start && e.align != HAlign::End) return;
  // Lines with nothing drawn on them have no side to keep.
  bool left = false, right = false;
  for (const Line& line : e.lines) {
    if (line.width <= 0) continue;
    (PhysicalAlign(e.align, line.rtl) == HAlign::Right ? right : left) = true;
  }
  e.placed = right && !left ? HAlign::Right : HAlign::Left;
  if (!left || !right) return;
  int top = 0;
  for (const Line& line : e.lines) {
    e.strips.push_back({top, line.height, PhysicalAlign(e.align, line.rtl) == HAlign::Right});
    top += line.height;
  }
}

void TextCache::LayOut(Entry& e, bool widthsFromDrawing) {
  e.lines.clear();
  e.pieces.clear();
  const std::string_view text = e.text;
  measured_.valid = false;
  for (std::size_t paraStart = 0;;) {
    std::size_t paraEnd = text.find('\n', paraStart);
    if (paraEnd == std::string_view::npos) paraEnd = text.size();
    // One bidirectional analysis per paragraph, for all its lines.
    paragraph_.Set(text.substr(paraStart, paraEnd - paraStart));
    measured_.valid = false;
    if (e.wrapWidth <= 0 || paraEnd == paraStart) {
      const int width = MeasureLine(e, paraStart, paraStart, paraEnd, true, !widthsFromDrawing);
      AddLine(e, paraStart, detail::TrimLineEnd(text, paraStart, paraEnd), paragraph_.rightToLeft(), measured_.pieces,
              width);
    } else {
      BreakParagraph(e, paraStart, paraEnd);
    }
    if (paraEnd >= text.size()) break;
    paraStart = paraEnd + 1;
  }
  measured_.valid = false;
  int width = 0, height = 0;
  for (const Line& line : e.lines) {
    width = std::max(width, line.width);
    height += line.height;
  }
  e.width = width;
  e.height = height;
  Place(e);
  e.laidOut = true;
}

void TextCache::Rasterise(Entry& e) {
  const std::string_view text = e.text;
  // A text drawn without being measured first and without wrapping (a score that
  // changes) is shaped only once, as it is drawn: its pieces are shaped first and the
  // widths taken from their shapings.
  const bool drawFirst = !e.laidOut && e.wrapWidth <= 0;
  if (!e.laidOut) LayOut(e, drawFirst);
  // Every piece shaped once, its glyphs kept for composing.
  shaped_.clear();
  shapedRuns_.clear();
  for (Piece& p : e.pieces) {
    ShapedRun run;
    run.first = shaped_.size();
    if (FontFace* font = fonts_.Open(p.face, e.pixelSize))
      run.box = font->Shape(text.substr(p.begin, p.end - p.begin), ShapingTag(p.script), (p.level & 1) != 0, shaping_,
                            &shaped_);
    run.count = shaped_.size() - run.first;
    shapedRuns_.push_back(run);
  }
  if (drawFirst) {
    int widest = 0;
    for (Line& line : e.lines) {
      line.width = 0;
      for (std::size_t i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i) {
        e.pieces[i].width = shapedRuns_[i].box.width;
        line.width += e.pieces[i].width;
      }
      widest = std::max(widest, line.width);
    }
    e.width = widest;
    Place(e);
  }
  const int width = e.width, height = e.height;
  // A texture the text holds before it is rasterised is one reserved for it: it is taken
  // off it, to be filled.
  SDL_Texture* reserved = e.texture;
  const int reservedWidth = e.textureWidth, reservedHeight = e.textureHeight;
  if (reserved) {
    e.texture = nullptr;
    bytes_ -= std::min(bytes_, e.bytes);
    e.bytes = 0;
    if (reservedWidth < width || reservedHeight < height || width <= 0 || height <= 0) {
      SDL_DestroyTexture(reserved);
      reserved = nullptr;
    }
  }
  if (width <= 0 || height <= 0) return;

  // Composed in a buffer kept from text to text.
  raster_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  Uint32* target = raster_.data();
  const Uint32 rgb = (Uint32{e.color.r} << 16) | (Uint32{e.color.g} << 8) | Uint32{e.color.b};
  int top = 0;
  bool drewAny = false;
  for (const Line& line : e.lines) {
    const float slack = static_cast<float>(width - line.width);
    const HAlign side = PhysicalAlign(e.align, line.rtl);
    int x =
        static_cast<int>(std::lround(side == HAlign::Left ? 0.0f : (side == HAlign::Centre ? slack * 0.5f : slack)));
    const Piece* pieces = e.pieces.data() + line.firstPiece;
    runs_.resize(line.pieceCount);
    for (std::size_t i = 0; i < line.pieceCount; ++i) runs_[i].level = pieces[i].level;
    VisualOrder(runs_, order_);
    for (int idx : order_) {
      const Piece& p = pieces[static_cast<std::size_t>(idx)];
      FontFace* font = fonts_.Open(p.face, e.pixelSize);
      if (!font) continue;
      const ShapedRun& run = shapedRuns_[line.firstPiece + static_cast<std::size_t>(idx)];
      if (run.box.width > 0)
        drewAny |= font->Compose(shaped_.data() + run.first, run.count, run.box, target, width, height, x,
                                 top + line.ascent - font->ascent(), rgb);
      x += p.width;
    }
    top += line.height;
  }
  if (!drewAny) {
    if (reserved) SDL_DestroyTexture(reserved);
    return;
  }
  int textureWidth = RoomWidth(e), textureHeight = height;
  if (reserved) {
    textureWidth = reservedWidth;
    textureHeight = reservedHeight;
  }
  e.texture = reserved ? reserved : TextureOfSize(textureWidth, textureHeight, e);
  // New pixels (a spare texture may be reused): a renderer's note of the old ones goes.
  if (e.texture) SDL_SetTextureUserData(e.texture, nullptr);
  const SDL_Rect area{0, 0, width, height};
  if (e.texture && SDL_UpdateTexture(e.texture, &area, target, width * 4) != 0) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    Debug::LogError(std::string("text: could not make a ") + std::to_string(width) + "x" + std::to_string(height) +
                    " text texture (" + SDL_GetError() + ")");
    return;
  }
  e.textureWidth = textureWidth;
  e.textureHeight = textureHeight;
  e.bytes = static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight) * 4;
  bytes_ += e.bytes;
}

}  // namespace slant
