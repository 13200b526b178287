// Texts prepared ahead: a hidden panel's texts are laid out and rasterised one every two
// frames after a wait, so the frame that shows the panel rasterises nothing new, and the scene's
// first frames do none of that work.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui_fixture.h"

namespace slant::uitest {
namespace {

using PrepareAhead = OffscreenUIFixture;

TEST_F(PrepareAhead, AHiddenPanelsTextsAreReadyWhenItShows) {
  const char* names[] = {"English", "日本語", "العربية", "हिन्दी", "ไทย"};
  Object* panel = nullptr;
  Boot([&](Scene& s) {
    Place(s.CreateObject("title"), {0, -800}, {900, 120}).gameObject().AddComponent<Text>("Title");
    panel = &Panel(s, "list", {0, 0}, {1000, 1400});
    for (int i = 0; i < 5; ++i) {
      Object& label = s.CreateObject("name" + std::to_string(i), panel);
      Place(label, {0, -500.0f + 200.0f * i}, {600, 150});
      Text& t = label.AddComponent<Text>(names[i]);
      t.fontSize = 60;
      t.bold = true;
    }
    Object& hiddenChild = s.CreateObject("note", panel);
    Place(hiddenChild, {0, 600}, {900, 100});
    hiddenChild.AddComponent<Text>("Shown later still");
    hiddenChild.SetActive(false);
    panel->SetActive(false);
    ui->PrepareAhead(*panel);
  });
  // Boot ran the first frame (the title only); the frames after it prepare nothing yet.
  const int atStart = screen->textRasterCount();
  EXPECT_EQ(atStart, 1);
  for (int i = 1; i < UISystem::kPrepareAheadWait; ++i) Step();
  EXPECT_EQ(screen->textRasterCount(), atStart);
  // Then one text every two frames (fitted, then rasterised), the hidden child's too.
  for (int i = 1; i <= 6; ++i) {
    Step();
    EXPECT_EQ(screen->textRasterCount(), atStart + i - 1) << "text " << i << " fitted";
    Step();
    EXPECT_EQ(screen->textRasterCount(), atStart + i) << "text " << i << " rasterised";
  }
  // Touched again in turn, nothing is rasterised again.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(screen->textRasterCount(), atStart + 6);

  panel->SetActive(true);
  panel->children().back()->SetActive(true);
  Step();
  EXPECT_EQ(screen->textRasterCount(), atStart + 6) << "the frame that shows the panel rasterises nothing";

  // A panel destroyed is prepared no more.
  rt.Destroy(*panel);
  Step();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(screen->textRasterCount(), atStart + 6);
}

}  // namespace
}  // namespace slant::uitest
