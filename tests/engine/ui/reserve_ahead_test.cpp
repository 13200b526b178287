// Texts reserved ahead: a hidden card's texts are made ready, their images' storage and
// all, in the scene's first frame, and the frame that shows the card takes that storage,
// for a text changed meanwhile too (a card's score).
#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace slant::uitest {
namespace {

using ReserveAhead = OffscreenUIFixture;

TEST_F(ReserveAhead, AHiddenCardsTextsFindTheirTexturesWhenItShows) {
  Object* card = nullptr;
  Text* score = nullptr;
  Boot([&](Scene& s) {
    Place(s.CreateObject("title"), {0, -800}, {900, 120}).gameObject().AddComponent<Text>("Title");
    card = &Panel(s, "card", {0, 0}, {1000, 1000});
    Object& heading = s.CreateObject("heading", card);
    Place(heading, {0, -300}, {800, 150});
    heading.AddComponent<Text>("Game over");
    Object& value = s.CreateObject("score", card);
    Place(value, {0, 0}, {600, 200});
    score = &value.AddComponent<Text>("0");
    score->fontSize = 120;
    card->SetActive(false);
    ui->ReserveAhead(*card);
  });
  // The first frame drew the title and made the card's two texts ready.
  EXPECT_EQ(screen->textRasterCount(), 3);
  const int textures = screen->cachedTextCount();
  EXPECT_EQ(textures, 3);
  for (int i = 0; i < 10; ++i) Step();

  score->text = "12.5";  // the score the card shows is known only as it shows
  card->SetActive(true);
  Step();
  EXPECT_EQ(screen->textRasterCount(), 4) << "only the changed score is rasterised as the card shows";
  EXPECT_EQ(screen->cachedTextCount(), textures) << "the card's texts took the textures reserved for them";
}

}  // namespace
}  // namespace slant::uitest
