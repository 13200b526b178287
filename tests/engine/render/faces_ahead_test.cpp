// Faces readied ahead for texts drawn later (a list of languages, each name in its own
// script): found and opened on a thread of their own, they are the faces the library
// would have found itself, the texts drawn with them are the same to the pixel, and laying
// those texts out afterwards opens no face, and faces looked up later are still found. Hangul and kana share the face
// of their CJK collection that ideographs are drawn with, and keep their own language's forms on it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <hb.h>

#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/FramePixels.h"

namespace slant {
namespace {

// Names in the scripts a language list shows: Latin with marks, Cyrillic, Arabic, Hebrew,
// Thai, Devanagari, hangul, ideographs alone and kana.
const std::vector<std::string> kNames = {"Português", "Русский", "العربية",  "עברית",  "ไทย",
                                         "हिन्दी",     "한국어",  "简体中文", "日本語", "にほんご"};
const Script kScripts[] = {Script::Latin,      Script::Arabic, Script::Hebrew, Script::Thai,
                           Script::Devanagari, Script::Hangul, Script::Han,    Script::Kana};

TextDraw Name(const std::string& text, int row) {
  TextDraw t;
  t.text = text;
  t.pixelSize = 38;
  t.box = {0, static_cast<float>(row) * 60.0f, 400, 60};
  t.hAlign = HAlign::Centre;
  t.vAlign = VAlign::Middle;
  t.bold = row % 2 == 1;
  t.color = {255, 255, 255, 255};
  return t;
}

TEST(FacesAhead, AreTheFacesTheLibraryFindsItself) {
  FontLibrary itself, ahead;
  for (const std::string& name : kNames)
    for (const bool bold : {false, true}) ahead.WantFacesAhead(name, bold);
  ahead.StartFacesAhead();
  for (const Script s : kScripts)
    for (const bool bold : {false, true}) {
      SCOPED_TRACE(std::string(ScriptName(s)) + (bold ? " bold" : ""));
      EXPECT_EQ(ahead.FaceFile(s, bold), itself.FaceFile(s, bold));
    }
}

TEST(FacesAhead, LayingTheTextsOutAfterwardsOpensNoFace) {
  FontLibrary fonts;
  for (const std::string& name : kNames) fonts.WantFacesAhead(name, true);
  fonts.StartFacesAhead();
  // The first lookup of a family readied ahead takes them all in.
  ASSERT_GE(fonts.FaceFor(Script::Thai, true), 0);
  const int opened = fonts.openCount();
  EXPECT_GT(fonts.aheadCount(), 0) << "taken from the thread";
  for (const Script s : kScripts) {
    const int face = fonts.FaceFor(s, true);
    if (face < 0) continue;  // not installed here
    EXPECT_NE(fonts.Open(face, 38), nullptr) << ScriptName(s);
  }
  EXPECT_EQ(fonts.openCount(), opened) << "a face was opened after the faces readied ahead were taken in";
  // Each face of a file is opened once: the two weights of a family without a bold cut
  // share theirs.
  EXPECT_LE(opened, static_cast<int>(std::size(kScripts)));
}

// Taking the faces in lets the font configuration go; a text wanting a face the list did
// not (a Georgian letter) has it looked up as before, from the configuration read again.
TEST(FacesAhead, ALookUpAfterTheyAreTakenStillFindsItsFace) {
  FontLibrary fonts;
  for (const std::string& name : kNames) fonts.WantFacesAhead(name, false);
  fonts.StartFacesAhead();
  ASSERT_GE(fonts.FaceFor(Script::Thai, false), 0);
  EXPECT_GT(fonts.aheadCount(), 0) << "taken from the thread";
  for (const bool bold : {false, true}) {
    const int face = fonts.FaceForChar(U'\u10D0', bold);
    ASSERT_GE(face, 0) << (bold ? "bold" : "regular");
    FontFace* open = fonts.Open(face, 38);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->HasGlyph(U'\u10D0'));
  }
}

TEST(FacesAhead, DrawTheTextsAsFacesOpenedOnTheGamesThreadDo) {
  auto plain = SdlRenderer::CreateOffscreen(400, 60 * static_cast<int>(kNames.size()));
  auto ready = SdlRenderer::CreateOffscreen(400, 60 * static_cast<int>(kNames.size()));
  ASSERT_TRUE(plain && ready);
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const TextDraw t = Name(kNames[i], static_cast<int>(i));
    ready->WantTextFonts(t.text, t.bold);
  }
  ready->OpenWantedTextFonts();
  for (SdlRenderer* r : {plain.get(), ready.get()}) {
    r->Clear({0, 0, 0, 255});
    for (std::size_t i = 0; i < kNames.size(); ++i) r->DrawText(Name(kNames[i], static_cast<int>(i)));
  }
  const std::vector<Uint32> a = FramePixels(*plain), b = FramePixels(*ready);
  ASSERT_EQ(a.size(), b.size());
  std::size_t differing = 0, inked = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    differing += a[i] != b[i];
    inked += (a[i] & 0xFFFFFFu) != 0;
  }
  EXPECT_GT(inked, 1000u) << "the names were drawn";
  EXPECT_EQ(differing, 0u);
}

// The glyphs of `text` shaped as a run of `script` on `fonts`' face for it.
std::vector<unsigned> Glyphs(FontLibrary& fonts, Script script, const char* text) {
  std::vector<unsigned> out;
  FontFace* face = fonts.Get(script, 38, false);
  if (!face) return out;
  hb_buffer_t* buffer = hb_buffer_create();
  std::vector<ShapedGlyph> glyphs;
  face->Shape(text, ScriptTag(script), false, buffer, &glyphs);
  hb_buffer_destroy(buffer);
  for (const ShapedGlyph& g : glyphs) out.push_back(g.glyph);
  return out;
}

TEST(FacesAhead, HangulAndKanaShareTheIdeographsFaceAndKeepTheirForms) {
  // A Korean and a Japanese run with an ideograph whose forms differ by region (U+9AA8),
  // and punctuation placed differently in Chinese and Japanese.
  const char* korean = "\ud55c\uad6d\uc5b4 \u9aa8";
  const char* japanese = "\u307b\u306d\u9aa8\u3002";
  // Each script on its own face (looked up first, before any ideographs' face is known).
  FontLibrary ownKorean, ownJapanese;
  const std::vector<unsigned> koreanForms = Glyphs(ownKorean, Script::Hangul, korean);
  const std::vector<unsigned> japaneseForms = Glyphs(ownJapanese, Script::Kana, japanese);
  if (koreanForms.empty() || japaneseForms.empty()) GTEST_SKIP() << "needs CJK faces";

  // Ideographs first, in simplified Chinese forms: hangul and kana are then drawn from
  // that face when it is of their collection.
  FontLibrary fonts;
  const int han = fonts.FaceFor(Script::Han, false);
  ASSERT_GE(han, 0);
  if (fonts.FaceFile(Script::Han, false) != ownKorean.FaceFile(Script::Hangul, false))
    GTEST_SKIP() << "the ideographs and hangul come from different files here";
  EXPECT_EQ(fonts.FaceFor(Script::Hangul, false), han);
  EXPECT_EQ(fonts.FaceFor(Script::Kana, false), han);
  EXPECT_EQ(Glyphs(fonts, Script::Hangul, korean), koreanForms);
  EXPECT_EQ(Glyphs(fonts, Script::Kana, japanese), japaneseForms);
  // The same characters as ideographs of that face take its own (Chinese) forms, so the
  // comparisons above compare forms that can differ.
  EXPECT_NE(Glyphs(fonts, Script::Han, japanese + 6),
            std::vector<unsigned>(japaneseForms.begin() + 2, japaneseForms.end()));
  EXPECT_EQ(fonts.openCount(), 1);

  // Readied ahead for names in both scripts, they share one face too.
  FontLibrary ahead;
  ahead.WantFacesAhead("\u65e5\u672c\u8a9e", false);
  ahead.WantFacesAhead(korean, false);
  ahead.StartFacesAhead();
  EXPECT_EQ(ahead.FaceFor(Script::Hangul, false), ahead.FaceFor(Script::Han, false));
  EXPECT_EQ(Glyphs(ahead, Script::Hangul, korean), koreanForms);
  EXPECT_EQ(ahead.openCount(), 1);
}

}  // namespace
}  // namespace slant
