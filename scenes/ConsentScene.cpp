// The consent screen: a title, a short explanation and two tick boxes, one for the terms
// of service and one for the privacy policy, each with a link under it that opens the
// document to read. Ticking both stores the consent and opens the main menu.
#include "app/ConsentLinks.h"
#include "app/privateScr.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace slant::scenes {

namespace {

// One consent row: a card with a check box on the left and its text; the whole card is the
// control. Returns the tick mark (hidden: not yet ticked).
Object& ConsentRow(Scene& s, Object* parent, const std::string& name, float y, const std::string& title,
                   const std::string& detail, app::privateScr& gate, std::string handler,
                   void (app::privateScr::*method)()) {
  Object& card =
      Panel(s, parent, name, {Anchor::TopCentre, {0, y}, {920, 280}}, palette::kWhite, ImageShape::RoundedRect, 36);
  card.AddComponent<Button>().Bind(gate, std::move(handler), method);
  // The box: a grey rim around a light face; the tick mark covers both when shown.
  Object& box = Panel(s, &card, name + " box", {Anchor::MiddleLeft, {50, 0}, {120, 120}}, palette::kMuted,
                      ImageShape::RoundedRect, 24);
  Panel(s, &box, name + " box face", {Anchor::Centre, {0, 0}, {104, 104}}, {236, 238, 244, 255},
        ImageShape::RoundedRect, 18);
  Object& tick =
      Panel(s, &box, name + " tick", {Anchor::Centre, {0, 0}, {120, 120}}, palette::kTeal, ImageShape::RoundedRect, 24);
  // The tick: a short and a long white stroke meeting at the bottom.
  Panel(s, &tick, name + " tick short", {Anchor::Centre, {-20, 12}, {16, 44}}, palette::kWhite, ImageShape::RoundedRect,
        8)
      .GetComponent<Image>()
      ->rotation = 45;
  Panel(s, &tick, name + " tick long", {Anchor::Centre, {12, -2}, {16, 76}}, palette::kWhite, ImageShape::RoundedRect,
        8)
      .GetComponent<Image>()
      ->rotation = -40;
  tick.SetActive(false);
  Label(s, &card, name + " title", {Anchor::TopLeft, {210, 45}, {660, 80}}, title, 50, palette::kInk,
        HorizontalAlign::Left, true);
  Label(s, &card, name + " detail", {Anchor::TopLeft, {210, 125}, {660, 130}}, detail, 36, palette::kMuted,
        HorizontalAlign::Left);
  return tick;
}

// A link under a consent card: underlined text that opens the document.
void DocumentLink(Scene& s, Object* parent, const std::string& name, float y, const std::string& caption,
                  app::ConsentLinks& links, std::string handler, void (app::ConsentLinks::*method)()) {
  Object& link = Group(s, parent, name, {Anchor::TopCentre, {0, y}, {560, 90}});
  link.AddComponent<Button>().Bind(links, std::move(handler), method);
  Label(s, &link, name + " text", {Anchor::Centre, {0, -6}, {560, 60}}, caption, 40, palette::kTeal,
        HorizontalAlign::Centre, true);
  Panel(s, &link, name + " underline", {Anchor::BottomCentre, {0, -12}, {380, 4}}, palette::kTeal, ImageShape::Rect)
      .GetComponent<Image>()
      ->raycastTarget = false;
}

}  // namespace

void BuildConsentScene(Scene& s) {
  Object& manager = s.CreateObject("ConsentManager");
  auto& gate = manager.AddComponent<app::privateScr>();
  AddSceneBasics(s, palette::kNight);

  Object& canvas = Panel(s, nullptr, "Consent canvas", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}},
                         palette::kNight, ImageShape::Rect);
  canvas.GetComponent<Image>()->raycastTarget = false;

  // A runner's slanted track as the emblem above the title.
  Object& emblem = Group(s, &canvas, "Emblem", {Anchor::TopCentre, {0, 260}, {260, 260}});
  Panel(s, &emblem, "Emblem disc", {Anchor::Centre, {0, 0}, {260, 260}}, {44, 52, 80, 255}, ImageShape::Circle);
  Panel(s, &emblem, "Emblem runner", {Anchor::Centre, {0, 0}, {100, 100}}, palette::kAccent, ImageShape::Star);

  Label(s, &canvas, "Title", {Anchor::TopCentre, {0, 560}, {960, 120}}, "Welcome to Slant", 84, palette::kWhite,
        HorizontalAlign::Centre, true);
  Label(s, &canvas, "Subtitle", {Anchor::TopCentre, {0, 690}, {900, 140}},
        "Before your first run, please read and accept both agreements.", 42, {200, 204, 220, 255});

  auto& links = manager.AddComponent<app::ConsentLinks>();
  gate.agree1 =
      ConsentRow(s, &canvas, "Terms", 870, "Terms of Service", "I have read the terms of service and agree to them.",
                 gate, "agreeBtn1", &app::privateScr::agreeBtn1);
  DocumentLink(s, &canvas, "Terms link", 1160, "Read the terms of service", links, "TermsOfServiceLink",
               &app::ConsentLinks::TermsOfServiceLink);
  gate.agree2 =
      ConsentRow(s, &canvas, "Privacy", 1290, "Privacy Policy", "I agree to how my data is collected and used.", gate,
                 "agreeBtn2", &app::privateScr::agreeBtn2);
  DocumentLink(s, &canvas, "Privacy link", 1580, "Read the privacy policy", links, "PrivacyPolicyLink",
               &app::ConsentLinks::PrivacyPolicyLink);

  Label(s, &canvas, "Hint", {Anchor::BottomCentre, {0, -90}, {900, 90}}, "Tick both boxes to continue", 40,
        palette::kMuted);
}

}  // namespace slant::scenes
