// The menu's left-aligned texts align to where they start reading: in Arabic and Hebrew the
// settings heading and the help rules hug the right edge, each rule's dot sits right of its
// words; in the other 28 languages everything stays on the left as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppFrame.h"
#include "engine/ads/MobileAds.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextScript.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/Languages.h"
#include "scenes/Scenes.h"

namespace slant::scenes {
namespace {

class NaturalAlignScenes : public ::testing::Test {
 protected:
  // A `stored` of 0 leaves the language preference unset, so the device's language is the one left
  // to decide. The old runtime is destroyed before the static ads state is reset, so nothing of
  // the earlier run is alive when that state is cleared. Preference and device language go in
  // before the scene boots, because the labels are read after just one frame.
  void Boot(std::int32_t stored, SystemLanguage device) {
    t.reset();
    ads::MobileAds::Reset();
    t = std::make_unique<TestRuntime>();
    t->AddScene(app::kMainScene, BuildMainScene);
    if (stored) t->prefs.SetInt(app::kLanguageStats, stored);
    t->platform.language = device;
    t->Boot(app::kMainScene);
    t->Step();
  }
  // Walks the tree with an explicit stack and never looks at the active state, so texts on closed
  // panels are found too. Where a name repeats, the last root or last child is reached first.
  // Returns null when nothing matches.
  Object* FindAny(std::string_view name) const {
    std::vector<Object*> open(t->runtime.roots().begin(), t->runtime.roots().end());
    while (!open.empty()) {
      Object* o = open.back();
      open.pop_back();
      if (o->name() == name) return o;
      open.insert(open.end(), o->children().begin(), o->children().end());
    }
    return nullptr;
  }
  // Checks the menu's start-aligned texts for a player reading right to left or not.
  void ExpectMenuReads(bool rightToLeft) {
    NullRenderer estimate;
    std::vector<std::string> names = {"MainSettingsText"};
    for (const char* rule : {"Switch", "Dodge", "Survive"}) {
      names.push_back(std::string("HelpRule ") + rule + " title");
      names.push_back(std::string("HelpRule ") + rule + " text");
    }
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      const Object* o = FindAny(name);
      // A fatal failure returns from this helper only: the remaining labels and dots are skipped,
      // while the calling test goes on to its next language.
      ASSERT_NE(o, nullptr);
      const Text& label = *o->GetComponent<Text>();
      // The stored alignment is Start in both directions; the side is worked out from the words,
      // not written into the label.
      EXPECT_EQ(label.horizontal, HorizontalAlign::Start);
      ASSERT_FALSE(label.text.empty());
      EXPECT_EQ(ParagraphIsRightToLeft(label.text), rightToLeft) << label.text;
      // Where the headless estimate puts its lines, at the label's size, in its rectangle.
      const Rect box = o->GetComponent<RectTransform>()->CanvasRect();
      TextDraw d;
      d.text = label.text;
      d.box = box;
      // The estimate uses the label's minimum font size, so line widths may differ from those on
      // screen; only the edge each line touches is compared.
      d.pixelSize = label.minFontSize;
      d.hAlign = label.horizontal;
      d.wrap = label.wrap;
      for (const Rect& line : estimate.LineBoxes(d)) {
        if (rightToLeft) {
          EXPECT_FLOAT_EQ(line.x + line.w, box.x + box.w);
        } else {
          EXPECT_FLOAT_EQ(line.x, box.x);
        }
      }
    }
    for (const char* rule : {"Switch", "Dodge", "Survive"}) {
      SCOPED_TRACE(rule);
      const Object* dot = FindAny(std::string("HelpRule ") + rule + " dot");
      const Object* title = FindAny(std::string("HelpRule ") + rule + " title");
      const Object* row = FindAny(std::string("HelpRule ") + rule);
      ASSERT_TRUE(dot && title && row);
      const Rect d = dot->GetComponent<RectTransform>()->CanvasRect(),
                 w = title->GetComponent<RectTransform>()->CanvasRect(),
                 r = row->GetComponent<RectTransform>()->CanvasRect();
      if (rightToLeft) {
        // The dot is flush with the row's right end and the title ends at or before the dot's left
        // edge: in a row from 0 to 600 with a dot 20 wide, the title ends by 580.
        EXPECT_FLOAT_EQ(d.x + d.w, r.x + r.w);
        EXPECT_LE(w.x + w.w, d.x);
      } else {
        EXPECT_FLOAT_EQ(d.x, r.x);
        EXPECT_GE(w.x, d.x + d.w);
      }
    }
  }
  void TearDown() override {
    t.reset();
    ads::MobileAds::Reset();
  }
  std::unique_ptr<TestRuntime> t;
};

TEST_F(NaturalAlignScenes, TheMenusTextsStartWhereTheirLanguageStartsReading) {
  for (const LanguageEntry& l : kLanguages) {
    SCOPED_TRACE(std::string(l.name));
    // The device stays English for every stored language, so a right-to-left menu can come only
    // from the stored choice.
    Boot(l.index, SystemLanguage::English);
    ExpectMenuReads(l.columnKey == "ar" || l.columnKey == "he");
    EXPECT_TRUE(t->log.Texts(LogLevel::Error).empty());
  }
}

// The second boot, with an English device, shows that the direction follows the device and does
// not linger from the first.
TEST_F(NaturalAlignScenes, ADeviceInArabicWithNoStoredChoiceReadsFromTheRight) {
  Boot(0, SystemLanguage::Arabic);
  ExpectMenuReads(true);
  Boot(0, SystemLanguage::English);
  ExpectMenuReads(false);
}

}  // namespace
}  // namespace slant::scenes
