#include "engine/render/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"

namespace slant {

namespace {

struct Wanted {
  const char* family;
  const char* lang;
  char32_t sample;  // a letter the face must have
};

Wanted WantedFor(Script s) {
  switch (s) {
    case Script::Arabic:
      return {"Noto Sans Arabic", "ar", 0x0627};
    case Script::Hebrew:
      return {"Noto Sans Hebrew", "he", 0x05D0};
    case Script::Thai:
      return {"Noto Sans Thai", "th", 0x0E01};
    case Script::Devanagari:
      return {"Noto Sans Devanagari", "hi", 0x0915};
    case Script::Hangul:
      return {"Noto Sans CJK KR", "ko", 0xD55C};
    case Script::Kana:
      return {"Noto Sans CJK JP", "ja", 0x3042};
    case Script::Han:
      return {"Noto Sans CJK SC", "zh-cn", 0x4E2D};
    case Script::Common:
    case Script::Latin:
      break;
  }
  return {"Noto Sans", "en", 0x0416};  // Cyrillic Zhe: the face covers Latin, Greek and Cyrillic
}

bool LoadableFontFile(const std::string& file) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "otc";
}

FcConfig* FontConfig() {
  static FcConfig* config = FcInitLoadConfigAndFonts();
  return config;
}

Script FontScript(Script s) { return s == Script::Common ? Script::Latin : s; }

}  // namespace

FontLibrary::FontLibrary() {
  if (TTF_Init() != 0) {
    Debug::LogError(std::string("text: SDL_ttf could not start (") + TTF_GetError() + "); texts are skipped");
    return;
  }
  ttfReady_ = true;
}

FontLibrary::~FontLibrary() {
  for (auto& f : open_) TTF_CloseFont(f.font);
  open_.clear();
  if (ttfReady_) TTF_Quit();
}

FontLibrary::Face& FontLibrary::Resolve(Script script, bool bold) {
  script = FontScript(script);
  Face& face = faces_[static_cast<int>(script)][bold ? 1 : 0];
  if (face.resolved) return face;
  face.resolved = true;

  const Wanted want = WantedFor(script);
  FcConfig* config = FontConfig();
  if (config) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(want.lang));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    if (set) {
      for (int i = 0; i < set->nfont && !face.found; ++i) {
        FcPattern* font = set->fonts[i];
        FcCharSet* chars = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch ||
            !FcCharSetHasChar(chars, static_cast<FcChar32>(want.sample)))
          continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        const std::string path = reinterpret_cast<const char*>(file);
        if (!LoadableFontFile(path)) continue;
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        face.found = true;
        face.file = path;
        face.index = index;
        face.synthesiseBold = bold && weight < FC_WEIGHT_DEMIBOLD;
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
  }
  if (!face.found)
    Debug::LogError(std::string("text: no font found for ") + ScriptName(script) + (bold ? " bold" : "") +
                    " text (wanted " + want.family + "); such text is skipped");
  return face;
}

std::string FontLibrary::FaceFile(Script script, bool bold) {
  const Face& f = Resolve(script, bold);
  return f.found ? f.file : std::string();
}

TTF_Font* FontLibrary::Get(Script script, int pixelSize, bool bold) {
  if (!ttfReady_ || pixelSize <= 0) return nullptr;
  script = FontScript(script);
  for (auto& f : open_)
    if (f.script == script && f.bold == bold && f.size == pixelSize) return f.font;
  Face& face = Resolve(script, bold);
  if (!face.found) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
  if (!font) {
    Debug::LogError("text: could not open font " + face.file + " (" + TTF_GetError() + "); " + ScriptName(script) +
                    " text is skipped");
    face.found = false;
    return nullptr;
  }
  if (face.synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // Sizes come and go with the window; keep the set of open faces bounded.
  constexpr std::size_t kMaxOpen = 48;
  if (open_.size() >= kMaxOpen) {
    TTF_CloseFont(open_.front().font);
    open_.erase(open_.begin());
  }
  open_.push_back({script, bold, pixelSize, font});
  return font;
}

void FontLibrary::PrepareShaping(TTF_Font* font, Script script, bool rightToLeft) {
  const bool okDir = TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR) == 0;
  const bool okScript = TTF_SetFontScriptName(font, ScriptTag(FontScript(script))) == 0;
  if ((!okDir || !okScript) && !shapingWarned_) {
    shapingWarned_ = true;
    Debug::LogError("text: SDL_ttf was built without HarfBuzz shaping; Arabic, Hebrew and Thai may look wrong");
  }
}

}  // namespace slant
