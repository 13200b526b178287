// In Arabic and Hebrew every screen runs from the right, read through the rectangles the
// scene dump gives: each element of the consent screen, the menu and the play scene sits
// where the mirror image of its English place is, except the pieces that show the world as
// it is (the runner's turn controls, the help pages' pictures of the field, the speaker and
// tick icons), which keep their place and look. Then the rows a reader meets, one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppFrame.h"
#include "engine/ads/MobileAds.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneDump.h"
#include "engine/ui/Text.h"
#include "scenes/Scenes.h"

namespace slant::scenes {
namespace {

constexpr std::int32_t kEnglish = 1, kArabic = 4, kHebrew = 12;

// One UI element's line of the dump: its path and rectangle.
struct Element {
  std::string path;
  Rect rect;
};

class MirroredLayout : public ::testing::Test {
 protected:
  void Boot(const char* scene, std::int32_t language) {
    t.reset();
    ads::MobileAds::Reset();
    t = std::make_unique<TestRuntime>();
    t->AddScene(app::kConsentScene, BuildConsentScene);
    t->AddScene(app::kMainScene, BuildMainScene);
    t->AddScene(app::kGameScene, BuildGameScene);
    t->prefs.SetInt(app::kLanguageStats, language);
    t->Boot(scene);
    t->Step();
  }
  // The dump's UI elements, in the dump's order.
  std::vector<Element> Dump() const {
    std::ostringstream out;
    DumpScene(t->runtime, out);
    static const std::regex path("\"path\":\"([^\"]*)\""), rect("\"rect\":\\[([^,]+),([^,]+),([^,]+),([^\\]]+)\\]");
    std::vector<Element> elements;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
      std::smatch p, r;
      if (!std::regex_search(line, p, path) || !std::regex_search(line, r, rect)) continue;
      elements.push_back({p[1], {std::stof(r[1]), std::stof(r[2]), std::stof(r[3]), std::stof(r[4])}});
    }
    return elements;
  }
  Rect RectOf(std::string_view path) const {
    for (const Element& e : Dump())
      if (e.path == path) return e.rect;
    ADD_FAILURE() << "no element " << path;
    return {};
  }
  // Every object named `name`, shown or hidden.
  std::vector<Object*> AllNamed(std::string_view name) const {
    std::vector<Object*> found, open(t->runtime.roots().begin(), t->runtime.roots().end());
    while (!open.empty()) {
      Object* o = open.back();
      open.pop_back();
      if (o->name() == name) found.push_back(o);
      open.insert(open.end(), o->children().begin(), o->children().end());
    }
    return found;
  }
  void TearDown() override {
    t.reset();
    ads::MobileAds::Reset();
  }
  std::unique_ptr<TestRuntime> t;
};

// The pieces that keep their left-to-right place and look on a mirrored canvas: the path of
// the element whose place is kept (kept: it stays where it is in English) or whose place
// mirrors but whose insides keep their look (look: its children stay where they are in it).
struct Kept {
  const char* pathEnd;
  bool place;
};
const Kept kKept[] = {{"/LeftButton", true},
                      {"/RightButton", true},
                      {" picture", false},
                      {"/SoundOnObj icon", false},
                      {"/SoundOffObj icon", false},
                      {"/LanguageOK icon", false},
                      {"/MainRestartObj yes icon", false},
                      {" tick", false}};

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

Rect Mirror(Rect r) { return {UICanvas::kWidth - (r.x + r.w), r.y, r.w, r.h}; }

void ExpectNear(Rect a, Rect b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
  EXPECT_NEAR(a.w, b.w, 0.01f) << what;
  EXPECT_NEAR(a.h, b.h, 0.01f) << what;
}

TEST_F(MirroredLayout, EveryElementSitsWhereItsEnglishPlaceMirrors) {
  for (const char* scene : {app::kConsentScene, app::kMainScene, app::kGameScene}) {
    Boot(scene, kEnglish);
    const std::vector<Element> english = Dump();
    for (std::int32_t language : {kArabic, kHebrew}) {
      SCOPED_TRACE(std::string(scene) + " in language " + std::to_string(language));
      Boot(scene, language);
      const std::vector<Element> mirrored = Dump();
      ASSERT_EQ(mirrored.size(), english.size());
      ASSERT_GT(english.size(), 20u);
      for (std::size_t i = 0; i < english.size(); ++i) {
        const std::string& path = english[i].path;
        ASSERT_EQ(mirrored[i].path, path);
        // The innermost kept piece this element is or lies in.
        std::size_t keptAt = std::string::npos;
        const Kept* kept = nullptr;
        for (std::size_t j = 0; j <= i; ++j)
          for (const Kept& k : kKept)
            if (EndsWith(english[j].path, k.pathEnd) &&
                (path == english[j].path || path.rfind(english[j].path + "/", 0) == 0)) {
              keptAt = j;
              kept = &k;
            }
        if (!kept) {
          ExpectNear(mirrored[i].rect, Mirror(english[i].rect), path);
        } else if (kept->place) {
          ExpectNear(mirrored[i].rect, english[i].rect, path);
        } else if (keptAt == i) {
          ExpectNear(mirrored[i].rect, Mirror(english[i].rect), path);
        } else {
          // Inside a kept look: the same place relative to the piece as in English.
          const Rect e = english[i].rect, m = mirrored[i].rect, ek = english[keptAt].rect, mk = mirrored[keptAt].rect;
          ExpectNear({m.x - mk.x, m.y - mk.y, m.w, m.h}, {e.x - ek.x, e.y - ek.y, e.w, e.h}, path);
        }
      }
    }
  }
}

// The rows a reader of Arabic meets, from the right: the scores (last, then best), the
// settings tiles, the links, the language grid, the answers of every confirmation, the
// game-over best row and the help pages' arrows.
TEST_F(MirroredLayout, TheRowsARightToLeftReaderMeetsRunFromTheRight) {
  for (std::int32_t language : {kEnglish, kArabic}) {
    const bool rtl = language == kArabic;
    SCOPED_TRACE(rtl ? "Arabic" : "English");
    // `first` comes before `second` in reading order: on its left in English, its right here.
    const auto readsBefore = [&](Rect first, Rect second, const char* what) {
      if (rtl)
        EXPECT_GE(first.x, second.x + second.w) << what;
      else
        EXPECT_LE(first.x + first.w, second.x) << what;
    };
    Boot(app::kMainScene, language);
    const std::string card = "Menu canvas/Score card/";
    readsBefore(RectOf(card + "Last score"), RectOf(card + "Best score"), "last score, then best");
    const std::string tiles = "Menu canvas/Settings card/";
    readsBefore(RectOf(tiles + "SoundOffObj"), RectOf(tiles + "LanguageButton"), "sound, then language");
    readsBefore(RectOf(tiles + "LanguageButton"), RectOf(tiles + "HelpButton"), "language, then help");
    readsBefore(RectOf("Menu canvas/Links/PrivacyButton"), RectOf("Menu canvas/Links/ServiceButton"), "links");
    const std::string grid = "Menu canvas/LANGUAGEPannelObj/LANGUAGEPannelObj card/";
    readsBefore(RectOf(grid + "Laguagebuttn1"), RectOf(grid + "Laguagebuttn2"), "languages 1, 2");
    readsBefore(RectOf(grid + "Laguagebuttn2"), RectOf(grid + "Laguagebuttn3"), "languages 2, 3");
    const std::string exit = "Menu canvas/EscapeExitPannel/EscapeExitPannel card/";
    readsBefore(RectOf(exit + "EscapebuttonYes"), RectOf(exit + "EscapebuttonNo"), "exit: yes, then no");
    const std::string pick = grid + "LANGUAGEPYesorNo/";
    readsBefore(RectOf(pick + "LanguageyesnoText"), RectOf(pick + "LanguageOK"), "the question, then yes");
    readsBefore(RectOf(pick + "LanguageOK"), RectOf(pick + "LanguageNO"), "language: yes, then no");

    Boot(app::kGameScene, language);
    const std::string over = "Canvas/gameoverPannel/gameoverPannel card/";
    readsBefore(RectOf(over + "BestScoreText"), RectOf(over + "GameOverBestScoreText"), "best, then its number");
    const auto side = [&](const char* path) {
      const std::vector<Object*> named = AllNamed(path);
      EXPECT_EQ(named.size(), 1u) << path;
      Object* o = named.at(0);
      const RectTransform& rt = *o->GetComponent<RectTransform>();
      return LaidOutAlign(o->GetComponent<Text>()->horizontal, rt.mirrored());
    };
    // Each half of the best row leans towards the other.
    EXPECT_EQ(side("BestScoreText"), rtl ? HorizontalAlign::Left : HorizontalAlign::Right);
    EXPECT_EQ(side("GameOverBestScoreText"), rtl ? HorizontalAlign::Right : HorizontalAlign::Left);
    for (const char* confirmation : {"MainMenuObj", "MainRestartObj"}) {
      const std::string c = std::string("Canvas/") + confirmation + "/" + confirmation + " card/" + confirmation;
      readsBefore(RectOf(c + " no"), RectOf(c + " yes"), confirmation);
    }
    const std::string help = "Canvas/HelpObj/HelpObj card/";
    readsBefore(RectOf(help + "Previous page"), RectOf(help + "Next page"), "back, then on");
    // The arrow on "on" points the way the row runs: its upper stroke falls towards the tip.
    int arrows = 0;
    for (Object* o : AllNamed("Arrow upper stroke")) {
      if (o->parent()->parent()->name() != "Next page") continue;
      ++arrows;
      const float drawn =
          LaidOutRotation(o->GetComponent<Image>()->rotation, o->GetComponent<RectTransform>()->mirrored());
      EXPECT_EQ(drawn, rtl ? 45.0f : -45.0f) << "the next-page arrow points " << (rtl ? "left" : "right");
    }
    EXPECT_EQ(arrows, 1);
    // The turn controls stay where the runner turns: left on the left.
    EXPECT_LT(RectOf("Canvas/LeftButton").x, RectOf("Canvas/RightButton").x);
  }
}

}  // namespace
}  // namespace slant::scenes
