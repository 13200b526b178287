// Faces readied ahead for texts drawn later (a list of languages, each name in its own
// script): found and opened on a thread of their own, they are the faces the library
// would have found itself, the texts drawn with them are the same to the pixel, and laying
// those texts out afterwards opens no face.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"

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

std::vector<Uint32> Pixels(const SdlRenderer& r) {
  SDL_Surface* s = r.surface();
  std::vector<Uint32> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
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
  const std::vector<Uint32> a = Pixels(*plain), b = Pixels(*ready);
  ASSERT_EQ(a.size(), b.size());
  std::size_t differing = 0, inked = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    differing += a[i] != b[i];
    inked += (a[i] & 0xFFFFFFu) != 0;
  }
  EXPECT_GT(inked, 1000u) << "the names were drawn";
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace slant
