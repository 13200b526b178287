#pragma once
// TextCache: lays out and rasterises texts into textures, once per distinct string,
// size, weight, wrap width, alignment and colour, and keeps them until they go unused
// for a while or the textures together pass a byte bound. The colour is baked into the
// texture (a copy without colour modulation is the renderer's fastest path); only a
// translucent text's alpha is applied when drawing. Measuring lays a text out without
// rasterising it. A steady frame (the same texts as the frame before) allocates nothing.
//
// Layout: runs of one font and one direction (ICU's bidirectional algorithm), shaped
// by HarfBuzz through SDL_ttf, lines broken at ICU's line break opportunities. A
// character that no installed font draws is logged once, naming its code point.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextScript.h"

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
    std::size_t bytes = 0;           // the texture's pixels
    int width = 0, height = 0;       // laid-out size, pixels
    std::uint64_t lastUsed = 0;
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
  };

  // The laid-out text for `d`, rasterised in its colour on first use.
  const Entry& Get(const TextDraw& d);
  // The laid-out text for `d`, without rasterising it.
  const Entry& Measure(const TextDraw& d);
  // The language of the texts (see Renderer::SetTextLanguage); a change that changes a
  // face drops every cached text.
  void SetLanguage(std::string_view language);
  // Called once per presented frame: releases long-unused textures.
  void EndFrame();

  int size() const { return static_cast<int>(entries_.size()); }
  int rasterCount() const { return rasterCount_; }
  std::size_t textureBytes() const { return bytes_; }
  FontLibrary& fonts() { return fonts_; }

 private:
  // A stretch of one line drawn with one face in one direction.
  struct Piece {
    std::size_t begin, end;  // bytes in the line
    Script script;           // for shaping
    int face;                // -1: no font, skipped
    int level;
  };
  struct Line {
    std::size_t begin, end;  // byte range in the text
    bool rtl = false;        // its paragraph reads right to left
    int width = 0;
  };
  Entry* Find(const TextDraw& d, int size, int wrap, bool matchColour);
  Entry& Add(const TextDraw& d, int size, int wrap, bool layOut);
  // Pieces of `text` in logical order, each with a face that has its characters.
  void Pieces(std::string_view text, std::string_view whole, ParagraphDirection dir, int size, bool bold,
              std::vector<Piece>& pieces);
  int MeasureSpan(std::string_view text, std::string_view whole, ParagraphDirection dir, int size, bool bold);
  void LayOut(Entry& e);
  void Rasterise(Entry& e);
  void BreakLines(const Entry& e, std::vector<Line>& lines);
  // Sets where the laid-out lines go (`placed`, `strips`); `heights` are the lines' heights.
  static void Place(Entry& e, const std::vector<Line>& lines, const std::vector<int>& heights);
  void Release(Entry& e);
  // Drops entry `i` (the last entry takes its place); the index must be rebuilt after.
  void Remove(std::size_t i);
  void Index(std::size_t i);
  void Reindex();
  void Trim();
  void ReportMissing(char32_t c, std::string_view text);

  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  std::vector<Entry> entries_;
  // An open-addressed index of entries_ by hash (-1: free), twice as large as the cache
  // can grow, so a lookup is a probe or two rather than a walk over every entry.
  static constexpr std::size_t kSlots = 2 * 1024;
  static_assert(kSlots >= 2 * kMaxEntries && (kSlots & (kSlots - 1)) == 0);
  std::vector<int> slots_;
  std::uint64_t frame_ = 1;
  int rasterCount_ = 0;
  std::size_t bytes_ = 0;
  std::string scratch_;
  std::vector<TextRun> runs_;
  std::vector<Piece> pieces_;
  std::vector<int> order_;
  std::vector<char32_t> missing_;  // code points already reported
};

}  // namespace slant
