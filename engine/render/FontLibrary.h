#pragma once
// FontLibrary: finds one font face per script with fontconfig (the Noto families) and
// opens it at the pixel sizes asked for. A script without a font is logged once; its
// text is then skipped.
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/render/TextScript.h"

namespace slant {

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font for `script` at `pixelSize` (em size in pixels), or nullptr when there is
  // none. Common text uses the Latin font.
  TTF_Font* Get(Script script, int pixelSize, bool bold);
  // The file fontconfig chose for the script, empty when none.
  std::string FaceFile(Script script, bool bold);
  // Shapes with `script` in the direction asked for (HarfBuzz through SDL_ttf).
  void PrepareShaping(TTF_Font* font, Script script, bool rightToLeft);

 private:
  struct Face {
    bool resolved = false;
    bool found = false;
    bool synthesiseBold = false;
    std::string file;
    int index = 0;
  };
  struct OpenFont {
    Script script;
    bool bold;
    int size;
    TTF_Font* font;
  };
  Face& Resolve(Script script, bool bold);

  bool ttfReady_ = false;
  bool shapingWarned_ = false;
  Face faces_[9][2];
  std::vector<OpenFont> open_;
};

}  // namespace slant
