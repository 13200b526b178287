// The consent screen: a title, a short explanation and two tick boxes, one for the terms
// of service and one for the privacy policy, each with a link under it that opens the
// document to read. Ticking both stores the consent and opens the main menu. Its words come
// from the menu's table, by row name, in the language the menu would read.
#include "app/AppFrame.h"
#include "app/ConsentLinks.h"
#include "app/privateScr.h"
#include "localisation/SceneTexts.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace slant::scenes {

namespace {

// A label whose words come from the row `row` of the scene's table; it may shrink to fit a
// longer translation.
Text& Translated(Text& label, localisation::SceneTexts& words, std::string row) {
  SetTranslatedFontFloor(label);
  words.Bind(label, std::move(row));
  return label;
}

// One consent row: a card with a check box at the start of the line and its text after it
// (on a mirrored canvas the box is on the right); the whole card is the control. Its title and detail come from the
// rows `rows`+"_title" and `rows`+"_detail". Returns the tick mark (hidden: not yet ticked).
Object& ConsentRow(Scene& s, Object* parent, const std::string& name, float y, const std::string& title,
                   const std::string& detail, localisation::SceneTexts& words, const std::string& rows,
                   app::privateScr& gate, std::string handler, void (app::privateScr::*method)()) {
  Object& card = MakeButton(s, parent, name, {Anchor::TopCentre, {0, y}, {920, 280}}, palette::kWhite, gate,
                            std::move(handler), method, ImageShape::RoundedRect, 36)
                     .gameObject();
  // The box: a grey rim around a light face; the tick mark covers both when shown.
  Object& box = Panel(s, &card, name + " box", {Anchor::MiddleLeft, {50, 0}, {120, 120}}, palette::kMuted,
                      ImageShape::RoundedRect, 24);
  Panel(s, &box, name + " box face", {Anchor::Centre, {0, 0}, {104, 104}}, palette::kCheckFace, ImageShape::RoundedRect,
        18);
  Object& tick =
      Panel(s, &box, name + " tick", {Anchor::Centre, {0, 0}, {120, 120}}, palette::kTeal, ImageShape::RoundedRect, 24);
  KeepLeftToRight(tick);  // a tick looks the same in every language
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
  Translated(Label(s, &card, name + " title", {Anchor::TopLeft, {210, 45}, {660, 80}}, title, 50, palette::kInk,
                   HorizontalAlign::Left, true),
             words, rows + "_title");
  Translated(Label(s, &card, name + " detail", {Anchor::TopLeft, {210, 125}, {660, 130}}, detail, 36, palette::kMuted,
                   HorizontalAlign::Left),
             words, rows + "_detail");
  return tick;
}

// A link under a consent card: teal words on a teal-rimmed pill, which open the document.
// The pill's width does not depend on the words, so it looks the same in every language.
void DocumentLink(Scene& s, Object* parent, const std::string& name, float y, const std::string& caption,
                  localisation::SceneTexts& words, std::string row, app::ConsentLinks& links, std::string handler,
                  void (app::ConsentLinks::*method)()) {
  Object& link = MakeButton(s, parent, name, {Anchor::TopCentre, {0, y}, {780, 88}}, palette::kTeal, links,
                            std::move(handler), method, ImageShape::RoundedRect, 44)
                     .gameObject();
  Panel(s, &link, name + " face", {Anchor::Centre, {0, 0}, {774, 82}}, palette::kNight, ImageShape::RoundedRect, 41)
      .GetComponent<Image>()
      ->raycastTarget = false;
  Translated(Label(s, &link, name + " text", {Anchor::Centre, {0, 0}, {720, 70}}, caption, 38, palette::kTeal,
                   HorizontalAlign::Centre, true),
             words, std::move(row));
}

}  // namespace

void BuildConsentScene(Scene& s) {
  Object& manager = s.CreateObject("ConsentManager");
  auto& gate = manager.AddComponent<app::privateScr>();
  auto& words = s.CreateObject("SceneTexts").AddComponent<localisation::SceneTexts>();
  words.resource = "expp";
  AddSceneBasics(s, palette::kNight);

  Object& canvas = Panel(s, nullptr, "Consent canvas", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}},
                         palette::kNight, ImageShape::Rect);
  canvas.GetComponent<Image>()->raycastTarget = false;
  FollowReadingDirection(s, canvas);

  // A runner's slanted track as the emblem above the title.
  Object& emblem = Group(s, &canvas, "Emblem", {Anchor::TopCentre, {0, 260}, {260, 260}});
  Panel(s, &emblem, "Emblem disc", {Anchor::Centre, {0, 0}, {260, 260}}, palette::kEmblem, ImageShape::Circle);
  Panel(s, &emblem, "Emblem runner", {Anchor::Centre, {0, 0}, {100, 100}}, palette::kAccent, ImageShape::Star);

  Translated(Label(s, &canvas, "Title", {Anchor::TopCentre, {0, 560}, {960, 120}}, "Welcome to Slant", 84,
                   palette::kWhite, HorizontalAlign::Centre, true),
             words, "consent_title");
  Translated(Label(s, &canvas, "Subtitle", {Anchor::TopCentre, {0, 690}, {900, 140}},
                   "Before your first run, please read and accept both agreements.", 42, palette::kSoft),
             words, "consent_subtitle");

  auto& links = manager.AddComponent<app::ConsentLinks>();
  gate.agree1 =
      ConsentRow(s, &canvas, "Terms", 870, "Terms of Service", "I have read the terms of service and agree to them.",
                 words, "consent_terms", gate, "agreeBtn1", &app::privateScr::agreeBtn1);
  DocumentLink(s, &canvas, "Terms link", 1166, "Read the terms of service", words, "consent_terms_link", links,
               "TermsOfServiceLink", &app::ConsentLinks::TermsOfServiceLink);
  gate.agree2 =
      ConsentRow(s, &canvas, "Privacy", 1290, "Privacy Policy", "I agree to how my data is collected and used.", words,
                 "consent_privacy", gate, "agreeBtn2", &app::privateScr::agreeBtn2);
  DocumentLink(s, &canvas, "Privacy link", 1586, "Read the privacy policy", words, "consent_privacy_link", links,
               "PrivacyPolicyLink", &app::ConsentLinks::PrivacyPolicyLink);

  Translated(Label(s, &canvas, "Hint", {Anchor::BottomCentre, {0, -90}, {900, 90}}, "Tick both boxes to continue", 40,
                   palette::kMuted),
             words, "consent_hint");
}

}  // namespace slant::scenes
