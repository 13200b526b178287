// The face each family is drawn with is the first one fontconfig lists for it, best
// match first, that has the family's letters: the same whether the Latin faces were looked
// up ahead while the game started or on the first text, and whether the best match
// alone answered or the whole sorted list was walked.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FontLibrary.h"

namespace slant {
namespace {

// The first loadable face in fontconfig's sorted list for the family that has `sample`,
// from a configuration of the test's own.
std::string FirstListed(FcConfig* config, const char* family, const char* lang, bool bold, char32_t sample) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcFontSet* set = FcFontSort(config, p, FcTrue, nullptr, &result);
  std::string file;
  for (int i = 0; set && i < set->nfont && file.empty(); ++i) {
    FcCharSet* chars = nullptr;
    FcChar8* path = nullptr;
    if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) != FcResultMatch ||
        !FcCharSetHasChar(chars, static_cast<FcChar32>(sample)) ||
        FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
      continue;
    const std::string f = reinterpret_cast<const char*>(path);
    const std::string ext = f.substr(f.rfind('.') + 1);
    if (ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "otc") file = f;
  }
  if (set) FcFontSetDestroy(set);
  FcPatternDestroy(p);
  return file;
}

void ExpectTheFirstListedFaces() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ASSERT_NE(config, nullptr);
  struct Family {
    Script script;
    const char* family;
    const char* lang;
    char32_t sample;
  };
  const Family families[] = {
      {Script::Latin, "Noto Sans", "en", 0x0416},         {Script::Arabic, "Noto Sans Arabic UI", "ar", 0x0627},
      {Script::Thai, "Noto Sans Thai UI", "th", 0x0E01},  {Script::Kana, "Noto Sans CJK JP", "ja", 0x3042},
      {Script::Hangul, "Noto Sans CJK KR", "ko", 0xD55C},
  };
  FontLibrary fonts;
  for (const Family& f : families)
    for (const bool bold : {false, true}) {
      SCOPED_TRACE(std::string(f.family) + (bold ? " bold" : ""));
      EXPECT_EQ(fonts.FaceFile(f.script, bold), FirstListed(config, f.family, f.lang, bold, f.sample));
    }
  FcConfigDestroy(config);
}

// (Each test runs in a process of its own: the configuration is parsed once a process.)
TEST(FontLookup, EachFamilyGetsTheFirstFaceListedForIt) { ExpectTheFirstListedFaces(); }

TEST(FontLookup, EachFamilyGetsTheFirstFaceListedForItWhenLookedUpAhead) {
  FontLibrary::LoadFontConfigurationAhead();
  ExpectTheFirstListedFaces();
}

}  // namespace
}  // namespace slant
