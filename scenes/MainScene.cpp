// The main menu: the title, the last and the best score, the start button, a settings
// card (sound switch, language, help), the three web pages and the exit button, with the
// help panel and the exit confirmation over it. The banner advert holder lives here too;
// the band at the top of the screen is kept free for its banner.
//
// Label objects carry the names of the menu texts' fields (GameTitleText, ScoreText,
// BestSocreText, GameStartText, ...); the English texts here are the scene's own and stay
// when no column applies. The language tile opens the language panel: 30 buttons, each
// with its language's own name, and a confirmation over it.
#include <cstdint>
#include <utility>

#include "app/AdmobTop.h"
#include "app/MainManager.h"
#include "localisation/Languages.h"
#include "localisation/MainLocal.h"
#include "localisation/SceneTexts.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace slant::scenes {

namespace {

using app::MainManager;
using localisation::MainLocal;

// Everything below this line of the canvas is the menu's; above it sits the banner advert.
constexpr float kBannerBand = 200.0f;

constexpr Color kCard{36, 42, 66, 255};
constexpr Color kTile{54, 62, 92, 255};
constexpr Color kSoft{200, 204, 220, 255};
constexpr Color kGlow{255, 122, 69, 255};  // drawn faintly

// A button face bound to a handler of the menu, with its caption label named `captionName`
// (so the localised texts can find it). Returns the caption.
Text& MenuButton(Scene& s, Object* parent, std::string name, Box box, Color face, MainManager& menu,
                 std::string handler, void (MainManager::*method)(), std::string captionName, std::string caption,
                 float fontSize, Color captionColor = palette::kWhite) {
  Object& o = Panel(s, parent, std::move(name), box, face);
  o.AddComponent<Button>().Bind(menu, std::move(handler), method);
  return Label(s, &o, std::move(captionName), {Anchor::Centre, {0, 0}, box.size}, std::move(caption), fontSize,
               captionColor, HorizontalAlign::Centre, true);
}

// A button face bound to a handler of the menu texts.
Button& LocalButton(Scene& s, Object* parent, std::string name, Box box, Color face, MainLocal& local,
                    std::string handler, void (MainLocal::*method)(), ImageShape shape = ImageShape::RoundedRect) {
  Object& o = Panel(s, parent, std::move(name), box, face, shape);
  Button& b = o.AddComponent<Button>();
  b.Bind(local, std::move(handler), method);
  return b;
}

// A globe: a ring with a meridian and the equator.
void GlobeIcon(Scene& s, Object& parent, std::string name, Box box, Color ink) {
  Object& icon = Group(s, &parent, std::move(name), box);
  const float d = box.size.y;
  for (const auto& [width, part] : {std::pair{d, "Globe rim"}, std::pair{d * 0.46f, "Globe meridian"}}) {
    auto* ring =
        Panel(s, &icon, part, {Anchor::Centre, {0, 0}, {width, d}}, ink, ImageShape::Ring).GetComponent<Image>();
    ring->ringThickness = d * 0.07f;
    ring->raycastTarget = false;
  }
  Panel(s, &icon, "Globe equator", {Anchor::Centre, {0, 0}, {d * 0.96f, d * 0.07f}}, ink, ImageShape::Rect)
      .GetComponent<Image>()
      ->raycastTarget = false;
}

// A settings tile: a face with an icon area above and a caption below; the caller adds
// the icon into the returned object's top part.
Object& Tile(Scene& s, Object* parent, std::string name, Vec2 position, Color face) {
  return Panel(s, parent, std::move(name), {Anchor::TopLeft, position, {264, 220}}, face, ImageShape::RoundedRect, 32);
}

Text& TileCaption(Scene& s, Object& tile, std::string name, std::string text) {
  return Label(s, &tile, std::move(name), {Anchor::BottomCentre, {0, -22}, {244, 60}}, std::move(text), 38,
               palette::kWhite, HorizontalAlign::Centre, true);
}

// A speaker: a box and a cone, with two sound waves when `waves`, crossed out otherwise.
// `face` is the tile's colour, which hides the waves' halves behind the cone.
void SpeakerIcon(Scene& s, Object& tile, const std::string& name, bool waves, Color ink, Color face) {
  Object& icon = Group(s, &tile, name, {Anchor::TopCentre, {0, 30}, {150, 110}});
  if (waves) {
    // Rings centred on the cone's mouth (x 70 in the icon), their left halves covered.
    Panel(s, &icon, name + " wave 2", {Anchor::MiddleLeft, {22, 0}, {96, 104}}, ink, ImageShape::Ring)
        .GetComponent<Image>()
        ->ringThickness = 9;
    Panel(s, &icon, name + " wave 1", {Anchor::MiddleLeft, {42, 0}, {56, 64}}, ink, ImageShape::Ring)
        .GetComponent<Image>()
        ->ringThickness = 9;
    Panel(s, &icon, name + " wave cover", {Anchor::MiddleLeft, {0, 0}, {70, 110}}, face, ImageShape::Rect);
  } else {
    Label(s, &icon, name + " cross", {Anchor::MiddleRight, {-6, 0}, {70, 90}}, "×", 84, ink, HorizontalAlign::Centre,
          true);
  }
  Panel(s, &icon, name + " box", {Anchor::MiddleLeft, {14, 0}, {30, 40}}, ink, ImageShape::Rect);
  Panel(s, &icon, name + " cone", {Anchor::MiddleLeft, {34, 0}, {36, 84}}, ink, ImageShape::RoundedRect, 10);
}

}  // namespace

void BuildMainScene(Scene& s) {
  Object& managerObject = s.CreateObject("MainManager");
  auto& menu = managerObject.AddComponent<MainManager>();
  menu.SoundCheck = 1;  // sound is on until the player switches it off

  auto& local = s.CreateObject("MainLocal").AddComponent<MainLocal>();
  // The menu's other words (tagline, help panel, exit confirmation), by their rows' names.
  auto& words = s.CreateObject("SceneTexts").AddComponent<localisation::SceneTexts>();
  words.resource = "expp";

  // A root of its own: the holder survives scene loads, and only it.
  s.CreateObject("AdmobTop").AddComponent<app::AdmobTop>();

  AddSceneBasics(s, palette::kNight);

  Object& canvas = Panel(s, nullptr, "Menu canvas", {Anchor::Centre, {0, 0}, {UICanvas::kWidth, UICanvas::kHeight}},
                         palette::kNight, ImageShape::Rect);
  canvas.GetComponent<Image>()->raycastTarget = false;

  // Quiet backdrop: a glow behind the title and a few hazards drifting on the slope.
  for (const auto& [size, alpha] : {std::pair{760.0f, 14}, std::pair{560.0f, 16}, std::pair{380.0f, 18}})
    Panel(s, &canvas, "Backdrop glow", {Anchor::TopCentre, {0, kBannerBand + 140 - size / 2}, {size, size}},
          {kGlow.r, kGlow.g, kGlow.b, static_cast<std::uint8_t>(alpha)}, ImageShape::Circle)
        .GetComponent<Image>()
        ->raycastTarget = false;
  const struct {
    Vec2 at;
    float size;
    ImageShape shape;
  } hazards[] = {{{90, 330}, 60, ImageShape::Triangle},  {{930, 300}, 44, ImageShape::Circle},
                 {{960, 560}, 70, ImageShape::Triangle}, {{70, 640}, 40, ImageShape::Star},
                 {{990, 1010}, 36, ImageShape::Circle},  {{40, 1060}, 50, ImageShape::Triangle}};
  for (const auto& h : hazards)
    Panel(s, &canvas, "Backdrop hazard", {Anchor::TopLeft, h.at, {h.size, h.size}}, {255, 255, 255, 28}, h.shape)
        .GetComponent<Image>()
        ->raycastTarget = false;

  // Title.
  Object& emblem = Group(s, &canvas, "Emblem", {Anchor::TopCentre, {0, kBannerBand + 40}, {200, 200}});
  Panel(s, &emblem, "Emblem disc", {Anchor::Centre, {0, 0}, {200, 200}}, {44, 52, 80, 255}, ImageShape::Circle);
  Panel(s, &emblem, "Emblem runner", {Anchor::Centre, {0, 0}, {96, 96}}, palette::kAccent, ImageShape::Star);
  local.GameTitleText = Label(s, &canvas, "GameTitleText", {Anchor::TopCentre, {0, 450}, {960, 160}}, "Slant", 150,
                              palette::kWhite, HorizontalAlign::Centre, true);
  words.Bind(Label(s, &canvas, "Tagline", {Anchor::TopCentre, {0, 600}, {960, 60}}, "Switch sides. Dodge everything.",
                   40, kSoft),
             "tagline");

  // Scores: the last game's on the left, the best on the right.
  Object& scores =
      Panel(s, &canvas, "Score card", {Anchor::TopCentre, {0, 700}, {920, 280}}, kCard, ImageShape::RoundedRect, 40);
  Panel(s, &scores, "Score divider", {Anchor::Centre, {0, 0}, {4, 180}}, {70, 78, 108, 255}, ImageShape::Rect);
  Object& lastHalf = Group(s, &scores, "Last score", {Anchor::MiddleLeft, {0, 0}, {460, 280}});
  local.ScoreText = Label(s, &lastHalf, "ScoreText", {Anchor::TopCentre, {0, 40}, {420, 60}}, "Last score", 40, kSoft);
  menu.ScoreText = Label(s, &lastHalf, "ScoreValueText", {Anchor::TopCentre, {0, 110}, {420, 130}}, "0", 112,
                         palette::kWhite, HorizontalAlign::Centre, true);
  Object& bestHalf = Group(s, &scores, "Best score", {Anchor::MiddleRight, {0, 0}, {460, 280}});
  local.BestSocreText =
      Label(s, &bestHalf, "BestSocreText", {Anchor::TopCentre, {0, 40}, {420, 60}}, "Best score", 40, kSoft);
  menu.bestScoreText = Label(s, &bestHalf, "BestScoreValueText", {Anchor::TopCentre, {0, 110}, {420, 130}}, "0", 112,
                             palette::kAccent, HorizontalAlign::Centre, true);

  // Start.
  local.GameStartText =
      MenuButton(s, &canvas, "StartButton", {Anchor::TopCentre, {0, 1040}, {760, 180}}, palette::kAccent, menu,
                 "GameStart", &MainManager::GameStart, "GameStartText", "Start", 76);

  // Settings: the sound switch, the language and the help.
  Object& settings = Panel(s, &canvas, "Settings card", {Anchor::TopCentre, {0, 1280}, {920, 330}}, kCard,
                           ImageShape::RoundedRect, 40);
  local.MainSettingsText = Label(s, &settings, "MainSettingsText", {Anchor::TopLeft, {40, 22}, {840, 56}}, "Settings",
                                 38, kSoft, HorizontalAlign::Start, true);

  // The switch shows its state; a tap flips it. SoundOnObj is shown while sound is off and
  // turns it on; SoundOffObj is shown while sound is on and turns it off.
  Object& soundOn = Tile(s, &settings, "SoundOnObj", {28, 90}, kTile);
  soundOn.AddComponent<Button>().Bind(menu, "SoundOnButton", &MainManager::SoundOnButton);
  SpeakerIcon(s, soundOn, "SoundOnObj icon", false, palette::kMuted, kTile);
  local.SoundOFFText = TileCaption(s, soundOn, "SoundOFFText", "Sound Off");
  Object& soundOff = Tile(s, &settings, "SoundOffObj", {28, 90}, palette::kTeal);
  soundOff.AddComponent<Button>().Bind(menu, "SoundOffButton", &MainManager::SoundOffButton);
  SpeakerIcon(s, soundOff, "SoundOffObj icon", true, palette::kWhite, palette::kTeal);
  local.SoundONText = TileCaption(s, soundOff, "SoundONText", "Sound On");
  soundOn.SetActive(false);  // the scene starts with the switch on
  menu.SoundOnObj = soundOn;
  menu.SoundOffObj = soundOff;

  // Language: shows the current language and opens the language panel.
  Object& language = Tile(s, &settings, "LanguageButton", {328, 90}, kTile);
  language.AddComponent<Button>().Bind(local, "LANGUAGEPannelOpen", &MainLocal::LANGUAGEPannelOpen);
  local.LanguageChoiceText =
      Label(s, &language, "LanguageChoiceText", {Anchor::TopCentre, {0, 36}, {244, 66}}, "Language", 34, kSoft);
  local.LanguageNameText = Label(s, &language, "LanguageNameText", {Anchor::TopCentre, {0, 104}, {244, 60}}, "English",
                                 44, palette::kWhite, HorizontalAlign::Centre, true);

  Object& help = Tile(s, &settings, "HelpButton", {628, 90}, kTile);
  help.AddComponent<Button>().Bind(menu, "HelpButton", &MainManager::HelpButton);
  Object& helpBadge =
      Panel(s, &help, "HelpButton icon", {Anchor::TopCentre, {0, 30}, {110, 110}}, palette::kWhite, ImageShape::Circle);
  Label(s, &helpBadge, "HelpButton icon mark", {Anchor::Centre, {0, 2}, {110, 110}}, "?", 80, kTile,
        HorizontalAlign::Centre, true);
  local.HelpsText = TileCaption(s, help, "HelpsText", "Help");

  // The web pages.
  Object& links = Group(s, &canvas, "Links", {Anchor::TopCentre, {0, 1650}, {920, 90}});
  local.privacypolicyText =
      MenuButton(s, &links, "PrivacyButton", {Anchor::MiddleLeft, {0, 0}, {296, 90}}, kCard, menu, "Privacybutton",
                 &MainManager::Privacybutton, "privacypolicyText", "Privacy Policy", 32, kSoft);
  local.TermsofservicesText =
      MenuButton(s, &links, "ServiceButton", {Anchor::Centre, {0, 0}, {296, 90}}, kCard, menu, "Servicebutton",
                 &MainManager::Servicebutton, "TermsofservicesText", "Terms of Service", 32, kSoft);
  // The social-media page is where players leave their reviews.
  local.ReviewsText = MenuButton(s, &links, "SocialButton", {Anchor::MiddleRight, {0, 0}, {296, 90}}, kCard, menu,
                                 "FacebookWebSite", &MainManager::FacebookWebSite, "ReviewsText", "Reviews", 32, kSoft);

  // Exit, through the confirmation.
  local.GameEndText =
      MenuButton(s, &canvas, "ExitButton", {Anchor::TopCentre, {0, 1780}, {360, 100}}, {70, 78, 108, 255}, menu,
                 "ExitButton", &MainManager::ExitButton, "GameEndText", "Exit", 44);

  // The help panel.
  Object* helpCard = nullptr;
  Object& helpPanel = ModalPanel(s, &canvas, "InpomationPannel", {900, 1120}, helpCard);
  words.Bind(Label(s, helpCard, "HelpTitle", {Anchor::TopCentre, {0, 70}, {800, 90}}, "How to Play", 68, palette::kInk,
                   HorizontalAlign::Centre, true),
             "help_title");
  const struct {
    const char* title;
    const char* body;
    const char* row;  // the rows' names: row_title and row_text
  } rules[] = {
      {"Switch", "Tap the left or right button to send the runner down the slope that way.", "help_switch"},
      {"Dodge", "Stay clear of everything that comes your way. One hit ends the run.", "help_dodge"},
      {"Survive", "Your score is the seconds you last. Beat your best score!", "help_survive"},
  };
  // Each rule: a dot at the start of the row, then its title and text, aligned to where
  // they start reading; in Arabic and Hebrew the row starts from the right.
  const bool rightToLeft = LanguageReadsRightToLeft(s);
  const Anchor startSide = rightToLeft ? Anchor::TopRight : Anchor::TopLeft;
  const float inward = rightToLeft ? -1.0f : 1.0f;  // from the row's start towards its end
  float y = 210;
  for (const auto& rule : rules) {
    Object& row = Group(s, helpCard, std::string("HelpRule ") + rule.title, {Anchor::TopCentre, {0, y}, {780, 220}});
    Panel(s, &row, std::string("HelpRule ") + rule.title + " dot", {startSide, {0, 12}, {36, 36}}, palette::kAccent,
          ImageShape::Circle);
    Text& title =
        Label(s, &row, std::string("HelpRule ") + rule.title + " title", {startSide, {64 * inward, 0}, {716, 60}},
              rule.title, 48, palette::kInk, HorizontalAlign::Start, true);
    Text& body =
        Label(s, &row, std::string("HelpRule ") + rule.title + " text", {startSide, {64 * inward, 66}, {716, 140}},
              rule.body, 38, palette::kMuted, HorizontalAlign::Start);
    body.vertical = VerticalAlign::Top;
    words.Bind(title, std::string(rule.row) + "_title");
    words.Bind(body, std::string(rule.row) + "_text");
    y += 240;
  }
  words.Bind(MenuButton(s, helpCard, "HelpExitButton", {Anchor::BottomCentre, {0, -60}, {460, 140}}, palette::kTeal,
                        menu, "HelpExitButton", &MainManager::HelpExitButton, "HelpExitText", "Got It", 54),
             "help_got_it");
  helpPanel.SetActive(false);
  menu.InpomationPannel = helpPanel;

  // The exit confirmation (over the help panel when both are shown).
  Object* exitCard = nullptr;
  Object& exitPanel = ModalPanel(s, &canvas, "EscapeExitPannel", {860, 520}, exitCard);
  words.Bind(Label(s, exitCard, "EscapeTitle", {Anchor::TopCentre, {0, 80}, {780, 90}}, "Leave the game?", 64,
                   palette::kInk, HorizontalAlign::Centre, true),
             "exit_question");
  words.Bind(Label(s, exitCard, "EscapeText", {Anchor::TopCentre, {0, 180}, {760, 90}},
                   "Your scores are kept for next time.", 40, palette::kMuted),
             "exit_note");
  words.Bind(MenuButton(s, exitCard, "EscapebuttonYes", {Anchor::BottomLeft, {60, -60}, {350, 140}}, palette::kAccent,
                        menu, "EscapebuttonYes", &MainManager::EscapebuttonYes, "EscapeYesText", "Yes", 54),
             "yes");
  words.Bind(MenuButton(s, exitCard, "EscapebuttonNo", {Anchor::BottomRight, {-60, -60}, {350, 140}}, palette::kTeal,
                        menu, "EscapebuttonNo", &MainManager::EscapebuttonNo, "EscapeNoText", "No", 54),
             "no");
  exitPanel.SetActive(false);
  menu.EscapeExitPannel = exitPanel;

  // The language panel, over the other panels: a globe, a close control and the 30
  // languages, each named in its own language, in index order, three to a row. The
  // current language's button has almost no face and cannot be pressed. Under the list, the
  // confirmation of a pick; the list stays in reach, so another pick replaces the first.
  Object* languageCard = nullptr;
  Object& languagePanel = ModalPanel(s, &canvas, "LANGUAGEPannelObj", {1040, 1560}, languageCard, kCard);
  languageCard->GetComponent<RectTransform>()->anchoredPosition = {0, 110};  // clear of the banner
  GlobeIcon(s, *languageCard, "Language globe", {Anchor::TopLeft, {40, 40}, {110, 110}}, kSoft);
  words.Bind(Label(s, languageCard, "LanguagePanelTitle", {Anchor::TopCentre, {0, 40}, {640, 110}}, "Choose a Language",
                   56, palette::kWhite, HorizontalAlign::Centre, true),
             "language_panel_title");
  CrossIcon(s,
            LocalButton(s, languageCard, "LanguagePanelClose", {Anchor::TopRight, {-30, 30}, {130, 130}}, kTile, local,
                        "LANGUAGEPannelExit", &MainLocal::LANGUAGEPannelExit, ImageShape::Circle)
                .gameObject(),
            64, palette::kWhite);
  constexpr Vec2 kLanguageButton{320, 100};
  constexpr Color kLanguageFace{66, 76, 112, 255};
  constexpr float kGap = 20, kRowGap = 14, kGridTop = 175;
  for (const LanguageEntry& language : kLanguages) {
    const int i = language.index - 1;
    const Vec2 at{20 + static_cast<float>(i % 3) * (kLanguageButton.x + kGap),
                  kGridTop + static_cast<float>(i / 3) * (kLanguageButton.y + kRowGap)};
    const std::string name = "Laguagebuttn" + std::to_string(language.index);
    Button& button =
        LocalButton(s, languageCard, name, {Anchor::TopLeft, at, kLanguageButton}, kLanguageFace, local,
                    std::string(language.handler), MainLocal::kLanguageHandlers[static_cast<std::size_t>(i)]);
    // The current language's button loses its face: its name stands on the card, plainly
    // not a button.
    button.disabledAlpha = 0.12f;
    SetTranslatedFontFloor(Label(s, &button.gameObject(), name + " caption",
                                 {Anchor::Centre, {0, 0}, {kLanguageButton.x - 24, 90}},
                                 std::string(language.nativeName), 38, palette::kWhite, HorizontalAlign::Centre, true));
    local.LanguageButton(language.index) = button.gameObject();
  }
  languagePanel.SetActive(false);
  local.LANGUAGEPannelObj = languagePanel;

  words.Bind(Label(s, languageCard, "LanguagePanelNote", {Anchor::BottomCentre, {0, -22}, {960, 216}},
                   "You can change it again at any time.", 38, kSoft),
             "language_change_later");

  // The confirmation of a picked language, under the list (over the note): yes saves and starts the game
  // anew in that language, no keeps the list open. It shows and hides with its own flag; a
  // closed list takes it out of sight with it.
  Object& confirmPanel = Panel(s, languageCard, "LANGUAGEPYesorNo", {Anchor::BottomCentre, {0, -22}, {1000, 216}},
                               palette::kPaper, ImageShape::RoundedRect, 32);
  local.LanguageyesnoText =
      Label(s, &confirmPanel, "LanguageyesnoText", {Anchor::MiddleLeft, {30, 0}, {620, 200}},
            "Change the language? The game starts again.", 42, palette::kInk, HorizontalAlign::Centre, true);
  TickIcon(s,
           LocalButton(s, &confirmPanel, "LanguageOK", {Anchor::MiddleRight, {-190, 0}, {150, 150}}, palette::kAccent,
                       local, "LanguageOK", &MainLocal::LanguageOK)
               .gameObject(),
           80, palette::kWhite);
  CrossIcon(s,
            LocalButton(s, &confirmPanel, "LanguageNO", {Anchor::MiddleRight, {-20, 0}, {150, 150}}, palette::kTeal,
                        local, "LanguageNO", &MainLocal::LanguageNO)
                .gameObject(),
            70, palette::kWhite);
  confirmPanel.SetActive(false);
  local.LANGUAGEPYesorNo = confirmPanel;

  for (Ref<Text>* label : {&local.GameTitleText, &local.MainSettingsText, &local.ReviewsText, &local.HelpsText,
                           &local.TermsofservicesText, &local.privacypolicyText, &local.GameEndText, &local.SoundONText,
                           &local.SoundOFFText, &local.LanguageNameText, &local.LanguageChoiceText,
                           &local.LanguageyesnoText, &local.ScoreText, &local.BestSocreText, &local.GameStartText})
    SetTranslatedFontFloor(**label);
  for (auto& b : words.labels) SetTranslatedFontFloor(*b.label);
}

}  // namespace slant::scenes
