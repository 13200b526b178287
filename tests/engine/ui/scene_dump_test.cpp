// The scene dump: one JSON object per object, depth first, with the fields each kind of
// component adds, and strings that stay valid JSON whatever the scene put in them.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/Sprite.h"
#include "engine/ui/SceneDump.h"
#include "ui_fixture.h"

namespace slant::uitest {
namespace {

// The dump's lines after the fixture's own "handlers" object, which comes first.
std::vector<std::string> DumpLines(Runtime& rt) {
  std::ostringstream out;
  DumpScene(rt, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  // Splitting on newlines gives one entry per object because the dump escapes a newline inside a
  // string, as the label text in the first test shows.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // rfind with position 0 can match just at the start of the line, so this is a prefix test. The
  // closing quote in the pattern keeps a longer path that merely begins with the same word from
  // being dropped, and later indices count from the test's own first object.
  if (!lines.empty() && lines[0].rfind("{\"path\":\"handlers\"", 0) == 0) lines.erase(lines.begin());
  return lines;
}

// Creation order fixes the indices below: Panel is 0, its child Label 1, Go 2 and Ball 3. Depth
// first puts Label before Go.
TEST_F(UIFixture, DumpListsObjectsDepthFirstWithTheirKindsFields) {
  Boot([&](Scene& s) {
    Object& panel = s.CreateObject("Panel");
    Place(panel, {0, 0}, {1000, 1000});
    Object& label = s.CreateObject("Label", &panel);
    Place(label, {0, -200}, {400, 200});
    label.AddComponent<Text>("Hi \"there\"\n");
    MakeButton(s, "Go", {0, 300}, {200, 100}, *handlers, "A", &Handlers::A).interactable = false;
    Object& ball = s.CreateObject("Ball");
    ball.tag = "Player";
    ball.localPosition = {1.5f, -2, 0};
    ball.localRotation = 90;
    auto& sprite = ball.AddComponent<Sprite>();
    sprite.color = {255, 0, 51, 255};
    sprite.enabled = false;
    // Switching off the parent leaves the child's own active flag alone, which is what lets the
    // two flags differ on Label's line.
    panel.SetActive(false);
  });
  const auto lines = DumpLines(rt);
  // An ASSERT ends the test here if lines are missing, so the indexing below stays within the
  // vector.
  ASSERT_GE(lines.size(), 4u);
  // A result of 0 means the line starts with this text, so the order of these leading fields is
  // checked as well as their values.
  EXPECT_EQ(lines[0].rfind("{\"path\":\"Panel\",\"name\":\"Panel\",\"tag\":\"\",\"active\":false,\"shown\":false", 0),
            0u)
      << lines[0];
  // The child follows its parent; it is active itself but not shown.
  EXPECT_NE(lines[1].find("\"path\":\"Panel/Label\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"active\":true,\"shown\":false"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"components\":[\"RectTransform\",\"Text\"]"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"text\":\"Hi \\\"there\\\"\\n\",\"fits\":true"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\"path\":\"Go\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("\"interactable\":false"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("\"tag\":\"Player\""), std::string::npos) << lines[3];
  // The single localRotation of 90 comes out as the third angle, and whole numbers are written
  // without a decimal point.
  EXPECT_NE(lines[3].find("\"pos\":[1.5,-2,0],\"rot\":[0,0,90]"), std::string::npos) << lines[3];
  // Colour channels are written as fractions of 255: 255 gives 1 and 51 gives 0.2. The disabled
  // sprite gives drawn false although its object is active.
  EXPECT_NE(lines[3].find("\"drawn\":false,\"tint\":[1,0,0.2,1]"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[3].find("\"text\""), std::string::npos) << lines[3];
}

// Every UI element's line carries its rectangle on the canvas as laid out, mirrored
// included; an object that is not an element has none.
TEST_F(UIFixture, DumpGivesEachElementsCanvasRectangle) {
  RectTransform* canvas = nullptr;
  Boot([&](Scene& s) {
    Object& root = s.CreateObject("Canvas");
    canvas = &Place(root, {0, 0}, {1080, 1920});
    Place(s.CreateObject("Corner", &root), {-40, 225}, {150, 150}, Anchor::TopRight);
    Object& plain = s.CreateObject("Plain", &root);
    plain.localPosition = {3, 4, 0};
  });
  auto lines = DumpLines(rt);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"rect\":[0,0,1080,1920]"), std::string::npos) << lines[0];
  // From the right edge, x is 1080 - 150 - 40 = 890; y is the offset 225 from the top.
  EXPECT_NE(lines[1].find("\"rect\":[890,225,150,150]"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].find("\"rect\""), std::string::npos) << lines[2];
  canvas->layoutDirection = LayoutDirection::RightToLeft;
  // No frame is stepped after the direction changes, so the dump itself must reflect the new
  // layout.
  lines = DumpLines(rt);
  // Mirrored across the canvas, x becomes 1080 - (890 + 150) = 40, while y and the size stay.
  EXPECT_NE(lines[1].find("\"rect\":[40,225,150,150]"), std::string::npos) << lines[1];
}

TEST_F(UIFixture, DumpGivesAllThreeAnglesOfATurnedObject) {
  Boot([&](Scene& s) {
    Object& walker = s.CreateObject("Walker");
    walker.SetEulerAngles({10, -90, 5});
  });
  const auto lines = DumpLines(rt);
  ASSERT_EQ(lines.size(), 1u);
  // The angles keep x, y, z order and their sign: -90 is not rewritten as 270.
  EXPECT_NE(lines[0].find("\"rot\":[10,-90,5]"), std::string::npos) << lines[0];
}

TEST_F(UIFixture, DumpReportsALabelTooBigForItsBox) {
  Text* label = nullptr;
  Boot([&](Scene& s) {
    Object& o = s.CreateObject("Label");
    Place(o, {0, 0}, {100, 40});
    label = &o.AddComponent<Text>("a text far too long for a box this small");
    // With wrapping off the text cannot spread over several lines, so its width has to fit the 100
    // units of the box.
    label->wrap = false;
  });
  EXPECT_NE(DumpLines(rt)[0].find("\"fits\":false"), std::string::npos);
  // The same label is changed in place and dumped again without a frame between, so fits must
  // follow the current text and size.
  label->text = "ok";
  label->fontSize = 20;
  EXPECT_NE(DumpLines(rt)[0].find("\"fits\":true"), std::string::npos);
}

TEST_F(UIFixture, DumpKeepsUtf8AndReplacesBrokenBytes) {
  Boot([&](Scene& s) {
    Object& o = s.CreateObject("\xED\x95\x9C\xEA\xB8\x80");  // Korean, kept as it is
    o.tag = std::string("bad\xFF\xC3");                      // a stray byte and a cut-off sequence
  });
  const auto lines = DumpLines(rt);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"name\":\"\xED\x95\x9C\xEA\xB8\x80\""), std::string::npos) << lines[0];
  // Each broken byte becomes its own U+FFFD, written EF BF BD in UTF-8, so two bad bytes give two
  // replacements and the letters before them survive.
  EXPECT_NE(lines[0].find("\"tag\":\"bad\xEF\xBF\xBD\xEF\xBF\xBD\""), std::string::npos) << lines[0];
}

TEST_F(UIFixture, DumpToAFolderThatDoesNotExistFails) {
  Boot([&](Scene&) {});
  const Status dumped = DumpSceneToFile(rt, "/nonexistent-folder/dump.jsonl");
  EXPECT_FALSE(dumped.ok());
  // The failure's message must name the path that could not be written.
  EXPECT_NE(dumped.why().find("/nonexistent-folder/dump.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace slant::uitest
