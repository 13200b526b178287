#pragma once
// FontFace: one face of one font file, read by FreeType from a read-only mapping of the
// file and shaped by HarfBuzz over the same face. Loading a glyph reads mapped memory, so
// neither it nor shaping into a kept buffer allocates; only the pages of the file a text
// touches come into memory, whatever the file's size (a CJK collection is 20 MB). One
// face serves every size: it is resized when a text of another size asks for it.
//
// Metrics, positions and glyph images follow the rules texts were always drawn by: light
// hinting, 8-bit antialiased coverage, a line's ascent, height and skip rounded up to
// whole pixels, a run's box spanning its pen advance and every glyph's inked pixels, and
// bold synthesised (for a family without a bold cut) by smearing each glyph a tenth of an
// em to the right.
//
// GlyphCache: each glyph's box and coverage, once per face, size, weight and glyph, in
// storage made once (a bounded table and one block of pixels, cleared whole when full).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace slant {

// A font file mapped read-only, shared by the faces of a collection.
class MappedFont {
 public:
  // nullptr with `why` set when `path` is not a readable regular file of a font's size.
  static std::shared_ptr<MappedFont> Map(const std::string& path, std::string& why);
  ~MappedFont();
  MappedFont(const MappedFont&) = delete;
  MappedFont& operator=(const MappedFont&) = delete;
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }
  const std::string& path() const { return path_; }
  // Notes that glyphs or tables were read since the last Release.
  void Touch() {
    touched_ = true;
    readThisFrame_ = true;
  }
  // Notes that a glyph's outline was read (a page of its own, most likely).
  void GlyphRead() { ++glyphsRead_; }
  // Lets the pages read go from the game's memory (they stay in the system's file cache
  // and are read again from there when needed), for a file large enough that they would
  // add up: a CJK collection's glyphs and subroutines are spread over 20 MB, and every
  // page a glyph is read from brings its neighbours in too.
  void Release();
  // The same, only if many glyphs were read since the pages last went (a long text of
  // hundreds of ideographs, whose outlines' pages the texts after it mostly do not read):
  // in the first frame, which otherwise keeps them for its texts' shared tables.
  void ReleaseAfterManyGlyphs();
  // At a frame's end: a file read in this frame but not in the one before, and never in
  // two frames running, lets its pages go too, whatever its size (a face of another
  // script that one name of the language list is drawn with); a file read frame after
  // frame (the language's own faces, as texts appear or a score changes) keeps them.
  void EndFrame();
  // Lets every page read so far go, whatever the file's size (a thread that opened faces
  // ahead, done with them until the game's thread draws with them).
  void ReleaseAll();

 private:
  MappedFont(std::string path, const unsigned char* data, std::size_t size);
  std::string path_;
  const unsigned char* data_;
  std::size_t size_;
  bool touched_ = false;
  int glyphsRead_ = 0;  // since the pages last went
  bool readThisFrame_ = false, readLastFrame_ = false, hot_ = false;
};

struct GlyphImage {
  int left = 0, top = 0;    // pixels from the pen to the image's left edge, from the baseline up to its top
  int width = 0, rows = 0;  // the image's size, pixels
  const std::uint8_t* coverage = nullptr;  // width × rows, row after row; nullptr: nothing inked
};

class GlyphCache {
 public:
  static constexpr std::size_t kSlots = 4096;  // a power of two
  static constexpr std::size_t kMaxGlyphs = kSlots * 3 / 4;
  static constexpr std::size_t kPixelBytes = std::size_t{1} << 20;

  GlyphCache();
  struct Key {
    int face = -1, size = 0;
    bool bold = false;
    unsigned glyph = 0;
    bool operator==(const Key&) const = default;
  };
  struct Glyph {
    Key key;
    bool used = false;
    bool loaded = false;  // `image`'s box is known
    bool drawn = false;   // `image.coverage` is made (it may still be nullptr: nothing inked)
    GlyphImage image;     // the box, known once loaded; coverage once drawn
  };
  // The glyph for `key`, inserted (not loaded) when new; the whole cache is cleared first
  // when it is full, so a pointer it gave before may go stale.
  Glyph& At(const Key& key);
  // Room for `bytes` of coverage, or nullptr when the block is full (ClearAll, then ask again).
  std::uint8_t* Pixels(std::size_t bytes);
  void ClearAll();
  std::size_t glyphs() const { return count_; }
  std::size_t pixelBytes() const { return used_; }

 private:
  std::vector<Glyph> slots_;
  std::size_t count_ = 0;
  std::unique_ptr<std::uint8_t[]> pixels_;  // untouched until glyphs are drawn into it
  std::size_t used_ = 0;
};

// One glyph of a shaped run: its index in the face and its pen movement and offset
// (26.6 fixed point pixels, as HarfBuzz gives them).
struct ShapedGlyph {
  unsigned glyph;
  int xAdvance, yAdvance, xOffset, yOffset;
};

class FontFace {
 public:
  // Face `index` of `file`; nullptr with `why` set when FreeType cannot open it. `id`
  // names the face in `glyphs`.
  static std::unique_ptr<FontFace> Open(FT_LibraryRec_* library, std::shared_ptr<MappedFont> file, int index, int id,
                                        GlyphCache* glyphs, std::string& why);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Sizes the face to an em of `pixelSize` pixels, bold synthesised or not; false (and
  // `why` set) when FreeType refuses the size. Cheap when nothing changes.
  bool SetSize(int pixelSize, bool synthesiseBold, std::string& why);
  int pixelSize() const { return size_; }
  bool bold() const { return bold_; }
  // Pixels, at the current size: from the baseline up to the top of the line, the height
  // of a line's glyphs (ascent to descent), and the distance between baselines.
  int ascent() const { return ascent_; }
  int height() const { return height_; }
  int lineSkip() const { return lineSkip_; }
  // True when the face has a glyph for `c` (at any size).
  bool HasGlyph(char32_t c) const;

  // `text` (UTF-8) shaped in `scriptTag`'s script ("Latn", ...) and the direction asked
  // (hangul in Korean and kana in Japanese, whose forms that picks on any face of a CJK
  // collection), through `buffer` (kept by the caller, so shaping reuses its storage); the
  // glyphs are appended to `glyphs` when given. Returns the run's box: its width and
  // height in pixels and where the pen starts inside it (a glyph inked left of the pen or
  // above the line moves the start).
  struct Box {
    int width = 0, height = 0, xStart = 0, yStart = 0;
  };
  Box Shape(std::string_view text, const char* scriptTag, bool rightToLeft, hb_buffer_t* buffer,
            std::vector<ShapedGlyph>* glyphs = nullptr);
  // Composes `count` glyphs of a run shaped at the current size onto `target` (w × h
  // ARGB pixels, row after row), the run's box at (x, y): each pixel keeps the strongest
  // coverage, as its alpha, in the colour `rgb`. Returns whether any pixel was inked.
  bool Compose(const ShapedGlyph* glyphs, std::size_t count, const Box& box, std::uint32_t* target, int w, int h, int x,
               int y, std::uint32_t rgb);
  // The cached box of `glyph` at the current size, loading it when new; nullptr when the
  // face cannot load it.
  const GlyphCache::Glyph* GlyphBox(unsigned glyph);

  // Shapes `text` once with no glyph boxes, so HarfBuzz builds what shaping this face in
  // `scriptTag`'s script takes (the layout tables' lookups, a shaping plan). The only call
  // a face opened without a glyph cache (ahead, on a thread of its own) may take. The
  // direction is the script's (right to left for Arabic and Hebrew). With `loadGlyphs`,
  // each of the text's glyphs is also loaded once, so FreeType readies what loading them
  // takes (the hinter's measures of the script, room for their outlines).
  void PrepareShaping(std::string_view text, const char* scriptTag, bool loadGlyphs = false);
  // Hands a face opened ahead to the library that will use it: its number and its cache.
  void Adopt(int id, GlyphCache* glyphs) {
    id_ = id;
    glyphs_ = glyphs;
  }

  int id() const { return id_; }
  int index() const { return index_; }  // the face's index in its file
  const std::string& file() const { return file_->path(); }

 private:
  FontFace() = default;
  // `glyph` loaded into the face's slot at the current size, hinted.
  bool Load(unsigned glyph);
  const GlyphCache::Glyph* Drawn(unsigned glyph);

  std::shared_ptr<MappedFont> file_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* hb_ = nullptr;
  GlyphCache* glyphs_ = nullptr;
  int id_ = -1, index_ = 0;
  int size_ = 0;
  bool bold_ = false;
  int ascent_ = 0, height_ = 0, lineSkip_ = 0, overhang_ = 0;
  bool loaderGrown_ = false;  // FreeType's room for outlines is grown to this face's largest
};

}  // namespace slant
