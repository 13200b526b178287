#pragma once
// TextCache: lays out and rasterises texts into textures, once per distinct string,
// size, weight, wrap width and alignment, and keeps them until they go unused for a
// while. Colour is applied when drawing, so recolouring a text costs nothing. A steady
// frame (the same texts as the frame before) allocates nothing.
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

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Entry {
    std::size_t hash = 0;
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;  // 0: no wrapping
    HAlign align = HAlign::Left;
    bool bold = false;
    SDL_Texture* texture = nullptr;  // nullptr when nothing could be drawn
    int width = 0, height = 0;       // laid-out size, pixels
    std::uint64_t lastUsed = 0;
  };

  // The laid-out text for `d`, rasterised on first use.
  const Entry& Get(const TextDraw& d);
  // Called once per presented frame: releases long-unused textures.
  void EndFrame();

  int size() const { return static_cast<int>(entries_.size()); }
  int rasterCount() const { return rasterCount_; }
  FontLibrary& fonts() { return fonts_; }

 private:
  struct Piece {
    std::size_t begin, end;
    Script script;
    int level;
  };
  struct Line {
    std::size_t begin, end;  // byte range in the text
    int width = 0;
  };
  // Runs of `text` in logical order, each with a font that has its characters: letters
  // and digits the script's face lacks (Hebrew faces have no digits) go to the Latin one.
  void FontRuns(std::string_view text, int size, bool bold, std::vector<TextRun>& runs);
  void Rasterise(Entry& e);
  int MeasureSpan(std::string_view text, int size, bool bold);
  void BreakLines(std::string_view text, int size, bool bold, int wrapWidth, std::vector<Line>& lines);
  void Release(Entry& e);

  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  std::vector<Entry> entries_;
  std::uint64_t frame_ = 1;
  int rasterCount_ = 0;
  std::string scratch_;
  std::vector<TextRun> runs_;
  std::vector<int> order_;
};

}  // namespace slant
