#include "engine/render/FontFace.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BITMAP_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>

namespace slant {

namespace {

// 26.6 fixed point to whole pixels, rounded down and up.
int Floor26(long v) { return static_cast<int>((v & -64) / 64); }
int Ceil26(long v) { return Floor26(v + 63); }

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// The language a run of `scriptTag`'s script is shaped in: hangul runs in Korean, kana runs
// in Japanese, so that any face of a CJK collection gives the ideographs and punctuation
// among them that language's forms (the faces carry every region's forms, picked by
// language); other runs in none, their face's own forms. Made once, as the first face opens.
hb_language_t RunLanguage(const char* scriptTag) {
  static const hb_language_t korean = hb_language_from_string("ko", -1);
  static const hb_language_t japanese = hb_language_from_string("ja", -1);
  if (std::strcmp(scriptTag, "Hang") == 0) return korean;
  if (std::strcmp(scriptTag, "Kana") == 0) return japanese;
  return HB_LANGUAGE_INVALID;
}

// Big-endian numbers of a font file, 0 past its end.
struct FontBytes {
  const unsigned char* data;
  std::size_t size;
  std::uint32_t U16(std::size_t at) const { return at + 2 <= size ? (std::uint32_t{data[at]} << 8) | data[at + 1] : 0; }
  std::uint32_t U32(std::size_t at) const { return at + 4 <= size ? (U16(at) << 16) | U16(at + 2) : 0; }
};

// The glyph of face `index` of an OpenType file drawn from outlines of its own (not
// composed of other glyphs) with the most points, from the file's own tables; 0 when
// the face keeps no such outlines (CFF outlines, a file it cannot read).
unsigned MostPointsGlyph(const unsigned char* data, std::size_t size, int index) {
  const FontBytes f{data, size};
  std::size_t face = 0;
  if (f.U32(0) == 0x74746366u) {  // "ttcf": a collection, its faces' offsets from byte 12
    if (index < 0 || static_cast<std::uint32_t>(index) >= f.U32(8)) return 0;
    face = f.U32(12 + 4 * static_cast<std::size_t>(index));
  }
  const std::uint32_t tables = f.U16(face + 4);
  std::size_t head = 0, loca = 0, glyf = 0, maxp = 0, locaSize = 0, glyfSize = 0;
  for (std::uint32_t i = 0; i < tables; ++i) {
    const std::size_t record = face + 12 + 16 * static_cast<std::size_t>(i);
    const std::uint32_t tag = f.U32(record), at = f.U32(record + 8), length = f.U32(record + 12);
    if (tag == 0x68656164u) head = at;  // head
    if (tag == 0x6D617870u) maxp = at;  // maxp
    if (tag == 0x6C6F6361u) {           // loca
      loca = at;
      locaSize = length;
    }
    if (tag == 0x676C7966u) {  // glyf
      glyf = at;
      glyfSize = length;
    }
  }
  if (!head || !loca || !glyf || !maxp) return 0;
  const bool longOffsets = f.U16(head + 50) != 0;
  const std::size_t glyphs = f.U16(maxp + 4);
  if ((longOffsets ? 4 : 2) * (glyphs + 1) > locaSize) return 0;
  const auto offset = [&](std::size_t g) -> std::size_t {
    return longOffsets ? f.U32(loca + 4 * g) : std::size_t{f.U16(loca + 2 * g)} * 2;
  };
  unsigned best = 0;
  std::uint32_t most = 0;
  for (std::size_t g = 0; g < glyphs; ++g) {
    const std::size_t begin = offset(g), end = offset(g + 1);
    if (end <= begin + 10 || end > glyfSize) continue;
    const std::uint32_t contours = f.U16(glyf + begin);
    // Composites (a negative count) and glyphs whose last contour's end lies outside them
    // are passed over.
    if (contours == 0 || contours >= 0x8000u || 10 + 2 * std::size_t{contours} > end - begin) continue;
    const std::uint32_t points = f.U16(glyf + begin + 10 + 2 * (std::size_t{contours} - 1)) + 1;
    if (points > most) {
      most = points;
      best = static_cast<unsigned>(g);
    }
  }
  return best;
}

std::size_t KeyHash(const GlyphCache::Key& k) {
  std::size_t h = static_cast<std::size_t>(k.glyph) * 0x9E3779B1u;
  h ^= static_cast<std::size_t>(k.size) * 0x85EBCA77u + static_cast<std::size_t>(k.face) * 0xC2B2AE3Du;
  h ^= (h >> 15) ^ (k.bold ? 0x27D4EB2Fu : 0u);
  return h;
}

}  // namespace

std::shared_ptr<MappedFont> MappedFont::Map(const std::string& path, std::string& why) {
  // Font files are regular files of a sane size (the largest collections are ~20 MB).
  constexpr off_t kMaxFontBytes = off_t{256} << 20;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot be opened";
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > kMaxFontBytes) {
    ::close(fd);
    why = "not a regular file of a font's size";
    return nullptr;
  }
  void* at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping stays
  // Glyphs are read here and there: no reading ahead.
  if (at != MAP_FAILED) ::madvise(at, static_cast<std::size_t>(st.st_size), MADV_RANDOM);
  if (at == MAP_FAILED) {
    why = "cannot be mapped";
    return nullptr;
  }
  return std::shared_ptr<MappedFont>(
      new MappedFont(path, static_cast<const unsigned char*>(at), static_cast<std::size_t>(st.st_size)));
}

MappedFont::MappedFont(std::string path, const unsigned char* data, std::size_t size)
    : path_(std::move(path)), data_(data), size_(size) {}

MappedFont::~MappedFont() { ::munmap(const_cast<unsigned char*>(data_), size_); }

void MappedFont::Release() {
  constexpr std::size_t kLargeFile = std::size_t{4} << 20;
  if (!touched_ || size_ < kLargeFile) return;
  touched_ = false;
  ReleaseAll();
}

void MappedFont::ReleaseAfterManyGlyphs() {
  // Each glyph's page brings up to 64 kB of its neighbours in with it: the Japanese
  // consent text's glyphs hold about 3 MB of its collection, and reading the shared tables
  // back after it costs its start about a millisecond.
  constexpr int kManyGlyphs = 50;
  if (glyphsRead_ >= kManyGlyphs) Release();
}

void MappedFont::ReleaseAll() {
  glyphsRead_ = 0;
  ::madvise(const_cast<unsigned char*>(data_), size_, MADV_DONTNEED);
}

void MappedFont::EndFrame() {
  if (readThisFrame_ && readLastFrame_) hot_ = true;
  const bool once = readThisFrame_ && !readLastFrame_;
  readLastFrame_ = readThisFrame_;
  readThisFrame_ = false;
  if (!once || hot_ || !touched_) return;
  touched_ = false;
  ReleaseAll();
}

GlyphCache::GlyphCache() : slots_(kSlots), pixels_(new std::uint8_t[kPixelBytes]) {}

void GlyphCache::ClearAll() {
  for (Glyph& g : slots_) g.used = false;
  count_ = 0;
  used_ = 0;
}

GlyphCache::Glyph& GlyphCache::At(const Key& key) {
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t p = KeyHash(key) & (kSlots - 1);
    for (; slots_[p].used; p = (p + 1) & (kSlots - 1))
      if (slots_[p].key == key) return slots_[p];
    if (count_ < kMaxGlyphs) {
      Glyph& g = slots_[p];
      g.used = true;
      g.loaded = false;
      g.drawn = false;
      g.key = key;
      g.image = GlyphImage{};
      ++count_;
      return g;
    }
    ClearAll();
  }
  return slots_[0];  // not reached: an empty table has room
}

std::uint8_t* GlyphCache::Pixels(std::size_t bytes) {
  if (bytes > kPixelBytes - used_) return nullptr;
  std::uint8_t* p = pixels_.get() + used_;
  used_ += (bytes + 7) & ~std::size_t{7};
  used_ = std::min(used_, kPixelBytes);
  return p;
}

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, std::shared_ptr<MappedFont> file, int index, int id,
                                         GlyphCache* glyphs, std::string& why) {
  FT_Face face = nullptr;
  const FT_Error error = FT_New_Memory_Face(library, file->data(), static_cast<FT_Long>(file->size()), index, &face);
  if (error || !face) {
    why = std::string("FreeType cannot open it (") + (FT_Error_String(error) ? FT_Error_String(error) : "error") + ")";
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    why = "it has no outlines";
    return nullptr;
  }
  std::unique_ptr<FontFace> f(new FontFace());
  f->file_ = std::move(file);
  f->library_ = library;
  f->face_ = face;
  f->glyphs_ = glyphs;
  f->id_ = id;
  f->index_ = index;
  RunLanguage("Hang");  // the languages are made with the first face
  // Over a face read from memory HarfBuzz reads the tables where they lie, copying none.
  f->hb_ = hb_ft_font_create_referenced(face);
  hb_ft_font_set_load_flags(f->hb_, kLoadFlags);
  std::string ignored;
  if (!f->SetSize(16, false, ignored)) {
    why = "it cannot be sized";
    return nullptr;
  }
  return f;
}

FontFace::~FontFace() {
  if (hb_) hb_font_destroy(hb_);
  if (face_) FT_Done_Face(face_);
}

bool FontFace::SetSize(int pixelSize, bool synthesiseBold, std::string& why) {
  if (pixelSize <= 0) return false;
  bold_ = synthesiseBold;
  if (pixelSize == size_) return true;
  const FT_Error error = FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 0, 0);
  if (error) {
    why = FT_Error_String(error) ? FT_Error_String(error) : "FreeType error";
    size_ = 0;
    return false;
  }
  size_ = pixelSize;
  const FT_Fixed scale = face_->size->metrics.y_scale;
  ascent_ = Ceil26(FT_MulFix(face_->ascender, scale));
  height_ = Ceil26(FT_MulFix(face_->ascender - face_->descender, scale));
  lineSkip_ = Ceil26(FT_MulFix(face_->height, scale));
  overhang_ = face_->size->metrics.y_ppem / 10;
  hb_ft_font_changed(hb_);
  return true;
}

bool FontFace::HasGlyph(char32_t c) const { return FT_Get_Char_Index(face_, static_cast<FT_ULong>(c)) != 0; }

bool FontFace::Load(unsigned glyph) {
  file_->Touch();
  file_->GlyphRead();
  return FT_Load_Glyph(face_, glyph, kLoadFlags) == 0;
}

const GlyphCache::Glyph* FontFace::GlyphBox(unsigned glyph) {
  GlyphCache::Glyph& g = glyphs_->At({id_, size_, bold_, glyph});
  if (g.loaded) return &g;
  if (!loaderGrown_) {
    // FreeType keeps one outline's room per face and grows it for a glyph of more points
    // than any before (a score's "8" after its "0"s and "1"s): the face's glyph of the
    // most points is loaded with its first glyph, so its room is made now, once.
    loaderGrown_ = true;
    if (const unsigned most = MostPointsGlyph(file_->data(), file_->size(), index_)) Load(most);
  }
  if (!Load(glyph)) return nullptr;
  g.loaded = true;
  const FT_GlyphSlot slot = face_->glyph;
  GlyphImage& im = g.image;
  // The box of the image the glyph would be drawn as (FreeType presets it as it loads).
  im.left = slot->bitmap_left;
  im.top = slot->bitmap_top;
  im.rows = static_cast<int>(slot->bitmap.rows);
  im.width = static_cast<int>(slot->bitmap.width);
  if (im.left == 0 && im.top == 0 && im.rows == 0 && im.width == 0) {
    const FT_Glyph_Metrics& m = slot->metrics;
    const int minx = Floor26(m.horiBearingX), maxx = Ceil26(m.horiBearingX + m.width);
    const int maxy = Floor26(m.horiBearingY), miny = maxy - Ceil26(m.height);
    im.left = minx;
    im.top = maxy;
    im.rows = maxy - miny;
    im.width = maxx - minx;
  }
  if (bold_) im.width += overhang_;
  // A glyph with an empty box is drawn already: there is nothing to ink.
  if (im.width <= 0 || im.rows <= 0) g.drawn = true;
  return &g;
}

const GlyphCache::Glyph* FontFace::Drawn(unsigned glyph) {
  const GlyphCache::Glyph* box = GlyphBox(glyph);
  if (!box || box->drawn) return box;
  if (!Load(glyph)) return nullptr;
  const FT_GlyphSlot slot = face_->glyph;
  int width = 0, rows = 0, left = 0, top = 0;
  const bool outline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
  // An outline's box is preset by FreeType as it loads; a bitmap's is its own.
  if (outline || slot->format == FT_GLYPH_FORMAT_BITMAP) {
    width = static_cast<int>(slot->bitmap.width);
    rows = static_cast<int>(slot->bitmap.rows);
    left = slot->bitmap_left;
    top = slot->bitmap_top;
  }
  if (width == 0) rows = 0;
  const int overhang = bold_ ? overhang_ : 0;
  const int pitch = width + overhang;
  const std::size_t bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows);
  std::uint8_t* pixels = nullptr;
  if (bytes > 0) {
    pixels = glyphs_->Pixels(bytes);
    if (!pixels) {  // the block is full: every glyph is drawn again as it is next needed
      glyphs_->ClearAll();
      box = GlyphBox(glyph);
      if (!box) return nullptr;
      if (!Load(glyph)) return nullptr;
      pixels = glyphs_->Pixels(bytes);
      if (!pixels) return nullptr;  // larger than the whole block
    }
    std::memset(pixels, 0, bytes);
    if (outline) {
      // The outline drawn into our own rows, where rendering it in the slot would make
      // a new image for every glyph.
      FT_Outline_Translate(&slot->outline, -static_cast<FT_Pos>(left) * 64, static_cast<FT_Pos>(rows - top) * 64);
      FT_Bitmap target;
      FT_Bitmap_Init(&target);
      target.rows = static_cast<unsigned>(rows);
      target.width = static_cast<unsigned>(width);
      target.pitch = pitch;
      target.buffer = pixels;
      target.num_grays = 256;
      target.pixel_mode = FT_PIXEL_MODE_GRAY;
      FT_Outline_Get_Bitmap(library_, &slot->outline, &target);
    } else {
      const FT_Bitmap& src = slot->bitmap;
      for (int y = 0; y < rows; ++y) {
        const unsigned char* in = src.buffer + static_cast<std::ptrdiff_t>(y) * src.pitch;
        std::uint8_t* out = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        for (int x = 0; x < width; ++x) {
          if (src.pixel_mode == FT_PIXEL_MODE_MONO)
            out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
          else if (src.pixel_mode == FT_PIXEL_MODE_GRAY)
            out[x] = in[x];
        }
      }
    }
    // Synthesised bold: each row smeared right, a pixel at a time, adding and clamping.
    for (int y = 0; y < rows && overhang > 0; ++y) {
      std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
      for (int k = 1; k <= overhang; ++k)
        for (int x = pitch - 1; x > 0; --x) row[x] = static_cast<std::uint8_t>(std::min(255, row[x] + row[x - 1]));
    }
  }
  GlyphCache::Glyph& g = glyphs_->At({id_, size_, bold_, glyph});
  g.loaded = true;
  g.drawn = true;
  g.image.left = left;
  g.image.top = top;
  g.image.width = pitch;
  g.image.rows = rows;
  g.image.coverage = bytes > 0 ? pixels : nullptr;
  return &g;
}

void FontFace::PrepareShaping(std::string_view text, const char* scriptTag, bool loadGlyphs) {
  hb_buffer_t* buffer = hb_buffer_create();
  const hb_script_t script = hb_script_from_string(scriptTag, 4);
  hb_buffer_set_direction(buffer, hb_script_get_horizontal_direction(script));
  hb_buffer_set_script(buffer, script);
  hb_buffer_set_language(buffer, RunLanguage(scriptTag));
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_shape(hb_, buffer, nullptr, 0);
  if (loadGlyphs) {
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned i = 0; i < count; ++i) FT_Load_Glyph(face_, info[i].codepoint, kLoadFlags);
  }
  hb_buffer_destroy(buffer);
}

FontFace::Box FontFace::Shape(std::string_view text, const char* scriptTag, bool rightToLeft, hb_buffer_t* buffer,
                              std::vector<ShapedGlyph>* glyphs) {
  Box box;
  file_->Touch();
  hb_buffer_clear_contents(buffer);
  hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, hb_script_from_string(scriptTag, 4));
  hb_buffer_set_language(buffer, RunLanguage(scriptTag));
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_shape(hb_, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  // The box spans the pen's travel and every glyph's image.
  int minx = 0, maxx = 0, miny = 0, maxy = height_;
  long x = 0, y = 0;
  for (unsigned i = 0; i < count; ++i) {
    const GlyphCache::Glyph* g = GlyphBox(info[i].codepoint);
    const long penX = x + pos[i].x_offset, penY = y + static_cast<long>(ascent_) * 64 - pos[i].y_offset;
    x += pos[i].x_advance;
    y += pos[i].y_advance;
    if (glyphs)
      glyphs->push_back({info[i].codepoint, pos[i].x_advance, pos[i].y_advance, pos[i].x_offset, pos[i].y_offset});
    if (!g) continue;
    const int gx = Floor26(penX) + g->image.left, gy = Floor26(penY) - g->image.top;
    minx = std::min(minx, gx);
    maxx = std::max(maxx, gx + g->image.width);
    miny = std::min(miny, gy);
    maxy = std::max(maxy, gy + g->image.rows);
  }
  maxx = std::max(maxx, Floor26(x));
  box.xStart = minx < 0 ? -minx : 0;
  box.yStart = miny < 0 ? -miny : 0;
  box.width = maxx - minx;
  box.height = maxy - miny;
  return box;
}

bool FontFace::Compose(const ShapedGlyph* glyphs, std::size_t count, const Box& box, std::uint32_t* target, int w,
                       int h, int x0, int y0, std::uint32_t rgb) {
  bool inked = false;
  long x = 0, y = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const ShapedGlyph& sg = glyphs[i];
    const long penX = x + sg.xOffset, penY = y + static_cast<long>(ascent_) * 64 - sg.yOffset;
    x += sg.xAdvance;
    y += sg.yAdvance;
    const GlyphCache::Glyph* g = Drawn(sg.glyph);
    if (!g || !g->image.coverage) continue;
    const GlyphImage& im = g->image;
    // Inside the run's box, as the box was measured; the box inside the target.
    const int gx = x0 + box.xStart + Floor26(penX) + im.left;
    const int gy = y0 + box.yStart + Floor26(penY) - im.top;
    for (int row = 0; row < im.rows; ++row) {
      const int ty = gy + row;
      if (ty < 0 || ty >= h) continue;
      const std::uint8_t* in = im.coverage + static_cast<std::size_t>(row) * static_cast<std::size_t>(im.width);
      std::uint32_t* out = target + static_cast<std::size_t>(ty) * static_cast<std::size_t>(w);
      const int from = std::max(0, -gx), to = std::min(im.width, w - gx);
      for (int col = from; col < to; ++col) {
        const std::uint32_t a = in[col];
        if (a == 0) continue;
        std::uint32_t& px = out[gx + col];
        if (a > (px >> 24)) px = (a << 24) | rgb;
        inked = true;
      }
    }
  }
  return inked;
}

}  // namespace slant
