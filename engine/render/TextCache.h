#pragma once
// TextCache: lays out and rasterises texts into textures, once per distinct string,
// size, weight, wrap width, alignment and colour, and keeps them until they go unused
// for a while or the textures together pass a byte bound. The colour is baked into the
// texture (a copy without colour modulation is the renderer's fastest path); only a
// translucent text's alpha is applied when drawing. Measuring lays a text out without
// rasterising it.
//
// Layout, once per entry: each paragraph's bidirectional levels are found once (ICU) and
// each line takes its own from them; a paragraph that fits is shaped once (HarfBuzz, over
// the faces of FontFace); else lines are broken at ICU's line break opportunities, each
// candidate line shaped whole once, and two lines are balanced rather than a widow. The
// lines, their runs of one face and one direction and their widths stay on the entry:
// drawing only draws. A text drawn unwrapped without being measured first (a score that
// changes) is shaped once, as it is drawn. A character that no installed font draws is
// logged once, naming its code point.
//
// Nothing here allocates once the texts of a screen have been seen: shaping goes through
// one kept HarfBuzz buffer, glyphs are drawn once into the fonts' glyph cache and
// composed from it into a kept buffer, entries and their vectors are reused with their
// capacity, and textures come in size classes, one let go of kept for the next text of
// its class.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextScript.h"

struct hb_buffer_t;

namespace slant {

class TextCache {
 public:
  // A texture not drawn or measured for this many frames is released.
  static constexpr std::uint64_t kUnusedFrames = 300;
  static constexpr std::size_t kMaxEntries = 512;
  // Textures beyond this many bytes (4 per pixel) release the least recently used ones
  // that were not drawn in this frame or the one before.
  static constexpr std::size_t kMaxBytes = std::size_t{2} << 20;

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Entry {
    std::size_t hash = 0;
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;            // 0: no wrapping
    HAlign align = HAlign::Left;  // as asked; lines take their sides inside the texture
    bool bold = false;
    bool breakWords = true;
    Color color;                     // the colour baked into the texture (alpha unused)
    bool rasterised = false;         // the texture was made (it may still be nullptr)
    SDL_Texture* texture = nullptr;  // nullptr when nothing could be drawn
    // `texture` was made for it ahead (reserved, or rasterised when made ready ahead), and
    // no other text takes it until it is drawn.
    bool reserved = false;
    int textureWidth = 0, textureHeight = 0;  // the texture's size: the text is its top left width × height
    std::size_t bytes = 0;                    // the texture's pixels
    int width = 0, height = 0;                // laid-out size, pixels
    std::uint64_t lastUsed = 0;
    std::uint64_t lastDrawn = 0;  // the frame it was last drawn in (not prepared)
    Rect place;                   // the box it was last drawn in
    // Where the texture goes in the box: Left, Centre or Right (Start and End resolved by
    // the direction its paragraphs read in). When its paragraphs read in both directions
    // and align to their starts or ends, each line goes to its own side instead: `strips`
    // are then the lines' bands of the texture, top to bottom (else empty).
    HAlign placed = HAlign::Left;
    struct Strip {
      int top = 0, height = 0;
      bool right = false;  // the band's right edge goes to the box's right edge
    };
    std::vector<Strip> strips;

    // The layout. A stretch of one line drawn with one face in one direction:
    struct Piece {
      std::size_t begin, end;  // bytes in the text
      Script script;           // for shaping
      int face;                // -1: no font, skipped
      int level;               // bidirectional level: odd reads right to left
      int width;               // advance, pixels
    };
    struct Line {
      std::size_t begin, end;  // bytes in the text, trailing spaces left out
      bool rtl = false;        // its paragraph reads right to left
      int width = 0, height = 0, ascent = 0;
      std::size_t firstPiece = 0, pieceCount = 0;  // its pieces, in logical order
    };
    bool laidOut = false;
    std::vector<Line> lines;
    std::vector<Piece> pieces;
  };

  // The laid-out text for `d`, rasterised in its colour on first use; `drawn` when it is
  // drawn now, not made ready ahead.
  const Entry& Get(const TextDraw& d, bool drawn = true);
  // The laid-out text for `d`, without rasterising it.
  const Entry& Measure(const TextDraw& d);
  // A lower bound of Measure(d)'s width and height, from d's text laid out at
  // `knownSize` pixels (wrapped at the same width), with no layout at d's size: every
  // stretch between two line break opportunities is shaped once at the known size, and
  // the widths and line heights are scaled to d's size, less a margin for the rounding
  // that does not scale (glyph advances grow in proportion to the size). Fitting a
  // label uses it to skip the sizes that cannot fit without laying them out.
  Vec2 MeasureAtLeast(const TextDraw& d, int knownSize);
  // Lays `d` out and makes a texture of its size class for it (Renderer::ReserveText),
  // which rasterising it later fills; no other text takes it meanwhile.
  void Reserve(const TextDraw& d);
  // The language of the texts (see Renderer::SetTextLanguage); a change that changes a
  // face drops every cached text.
  void SetLanguage(std::string_view language);
  // Called once per presented frame: releases long-unused textures.
  void EndFrame();

  // Calls `f` with each texture reserved for a text not yet drawn, and the box it was
  // reserved for.
  template <typename F>
  void ForReservedTextures(F&& f) const {
    for (const Entry& e : entries_)
      if (e.reserved && e.texture) f(e.texture, e.place);
  }

  int size() const { return static_cast<int>(entries_.size()); }
  // Entries that hold a texture.
  int textureCount() const;
  int rasterCount() const { return rasterCount_; }
  std::size_t textureBytes() const { return bytes_; }
  FontLibrary& fonts() { return fonts_; }

 private:
  using Piece = Entry::Piece;
  using Line = Entry::Line;
  Entry* Find(const TextDraw& d, int size, int wrap, bool matchColour);
  Entry& Add(const TextDraw& d, int size, int wrap, bool layOut);
  // With `widthsFromDrawing`, lines that are not wrapped are left 0 wide, for Rasterise
  // to take their widths from drawing their pieces.
  void LayOut(Entry& e, bool widthsFromDrawing = false);
  // Lines of paragraph [begin, end) of e's text wrapped at e.wrapWidth.
  void BreakParagraph(Entry& e, std::size_t begin, std::size_t end);
  // Bytes [begin, end) of the current paragraph (which starts at byte `paragraph` of
  // `text`) as one line: its pieces, each with a face that has its characters, and
  // their widths; returns the line's width. Trailing spaces are left out when `trim`.
  // The last measure is kept, so measuring the same line again costs nothing.
  // Without `shape`, the pieces are found but not shaped (widths 0).
  int MeasureLine(const Entry& e, std::size_t paragraph, std::size_t begin, std::size_t end, bool trim = true,
                  bool shape = true);
  void AddLine(Entry& e, std::size_t begin, std::size_t end, bool rtl, const std::vector<Piece>& pieces, int width);
  void Rasterise(Entry& e);
  // Sets where the laid-out lines go (`placed`, `strips`).
  static void Place(Entry& e);
  void Release(Entry& e);
  // A texture of at least that size for `forText` (its size is set in `width` and
  // `height`): the one of the text it takes the place of, else a spare one, else a new one.
  SDL_Texture* TextureOfSize(int& width, int& height, const Entry& forText);
  // Takes `e`'s texture off it (its size set in `width` and `height`): `e` is rasterised
  // again if it is drawn again.
  SDL_Texture* TakeTexture(Entry& e, int& width, int& height);
  SDL_Texture* MakeTexture(int width, int height);
  // Drawn in boxes of the same size in the same colour, weight and alignment (the text's
  // size and wrap aside: a label fitted anew).
  static bool SameStyle(const Entry& a, const Entry& b);
  // The width of texture a laid-out text asks for: its own, with room to grow when it is a
  // short one of digits (a number that changes).
  static int RoomWidth(const Entry& e);
  static constexpr std::size_t kShortText = 12;  // bytes
  // Drops entry `i` (the last entry takes its place); the index must be rebuilt after.
  void Remove(std::size_t i);
  void Index(std::size_t i);
  void Reindex();
  void Trim();
  void ReportMissing(char32_t c, std::string_view text);

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software renderer
  FontLibrary fonts_;
  std::vector<Entry> entries_;
  // Entries and textures let go of, kept for the texts that come next (entries: as many as
  // the cache holds, kSpares of them made ahead).
  static constexpr std::size_t kSpares = 256, kSpareTextures = 8, kMaxSpareBytes = std::size_t{128} << 10;
  std::vector<Entry> spareEntries_;
  struct SpareTexture {
    SDL_Texture* texture;
    int width, height;
  };
  std::vector<SpareTexture> spareTextures_;
  std::vector<Uint32> raster_;
  hb_buffer_t* shaping_;  // every shaping goes through it, reusing its storage
  // The glyphs of the text being drawn, and each piece's share of them and box.
  std::vector<ShapedGlyph> shaped_;
  struct ShapedRun {
    std::size_t first = 0, count = 0;
    FontFace::Box box;
  };
  std::vector<ShapedRun> shapedRuns_;
  // An open-addressed index of entries_ by hash (-1: free), twice as large as the cache
  // can grow, so a lookup is a probe or two rather than a walk over every entry.
  static constexpr std::size_t kSlots = 2 * 1024;
  static_assert(kSlots >= 2 * kMaxEntries && (kSlots & (kSlots - 1)) == 0);
  std::vector<int> slots_;
  std::uint64_t frame_ = 1;
  bool latinOpened_ = false;
  int rasterCount_ = 0;
  std::size_t bytes_ = 0;
  BidiParagraph paragraph_;
  std::vector<TextRun> runs_;
  std::vector<int> order_;
  std::vector<std::size_t> breaks_, chars_;
  // The last line measured.
  struct Measured {
    std::size_t begin = 0, end = 0;
    bool valid = false;
    int width = 0;
    std::vector<Piece> pieces;
  };
  Measured measured_, fit_;  // fit_: the last line that fitted the wrap width
  // A paragraph's lines as they are broken, their pieces, and the first line's width at
  // each opportunity it reached.
  struct WrappedLine {
    std::size_t begin, end;
    int width;
    std::size_t firstPiece, pieceCount;
  };
  struct Reach {
    std::size_t at;
    int width;
  };
  std::vector<WrappedLine> lines_;
  std::vector<Piece> linePieces_, pieceScratch_;
  std::vector<Reach> firstWidths_;
  std::vector<char32_t> missing_;  // code points already reported
  // The stretches between line break opportunities of the last text bounded by
  // MeasureAtLeast, shaped at its known size: widths without and with their trailing
  // spaces; `paragraph` starts each paragraph.
  struct Stretch {
    int width, withSpaces;
    bool paragraph;
  };
  struct Stretches {
    std::string text;
    int size = 0;
    bool bold = false;
    bool valid = false;
    int lineHeight = 0;  // the lowest line of the known layout
    std::vector<Stretch> list;
  };
  Stretches stretches_;
};

}  // namespace slant
