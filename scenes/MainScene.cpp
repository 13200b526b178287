// The main menu: the title, the last and the best score, the start button, a settings
// card (sound switch, language, help), the three web pages and the exit button, with the
// help panel and the exit confirmation over it. The banner advert holder lives here too;
// the band at the top of the screen is kept free for its banner.
//
// Label objects carry the names the menu's localised texts are bound by (GameTitleText,
// ScoreText, BestSocreText, GameStartText, ...); the English texts here are the scene's
// own and stay when no translation applies.
#include <cstdint>
#include <utility>

#include "app/AdmobTop.h"
#include "app/MainManager.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"

namespace slant::scenes {

namespace {

using app::MainManager;

// Everything below this line of the canvas is the menu's; above it sits the banner advert.
constexpr float kBannerBand = 200.0f;

constexpr Color kCard{36, 42, 66, 255};
constexpr Color kTile{54, 62, 92, 255};
constexpr Color kSoft{200, 204, 220, 255};
constexpr Color kGlow{255, 122, 69, 255};  // drawn faintly

// A button face bound to a handler of the menu, with its caption label named `captionName`
// (so the localised texts can find it).
Object& MenuButton(Scene& s, Object* parent, std::string name, Box box, Color face, MainManager& menu,
                   std::string handler, void (MainManager::*method)(), std::string captionName, std::string caption,
                   float fontSize, Color captionColor = palette::kWhite) {
  Object& o = Panel(s, parent, std::move(name), box, face);
  o.AddComponent<Button>().Bind(menu, std::move(handler), method);
  Label(s, &o, std::move(captionName), {Anchor::Centre, {0, 0}, box.size}, std::move(caption), fontSize, captionColor,
        HorizontalAlign::Centre, true);
  return o;
}

// A settings tile: a face with an icon area above and a caption below; the caller adds
// the icon into the returned object's top part.
Object& Tile(Scene& s, Object* parent, std::string name, Vec2 position, Color face) {
  return Panel(s, parent, std::move(name), {Anchor::TopLeft, position, {264, 220}}, face, ImageShape::RoundedRect, 32);
}

void TileCaption(Scene& s, Object& tile, std::string name, std::string text) {
  Label(s, &tile, std::move(name), {Anchor::BottomCentre, {0, -22}, {244, 60}}, std::move(text), 38, palette::kWhite,
        HorizontalAlign::Centre, true);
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
  Label(s, &canvas, "GameTitleText", {Anchor::TopCentre, {0, 450}, {960, 160}}, "Slant", 150, palette::kWhite,
        HorizontalAlign::Centre, true);
  Label(s, &canvas, "Tagline", {Anchor::TopCentre, {0, 600}, {960, 60}}, "Switch sides. Dodge everything.", 40, kSoft);

  // Scores: the last game's on the left, the best on the right.
  Object& scores =
      Panel(s, &canvas, "Score card", {Anchor::TopCentre, {0, 700}, {920, 280}}, kCard, ImageShape::RoundedRect, 40);
  Panel(s, &scores, "Score divider", {Anchor::Centre, {0, 0}, {4, 180}}, {70, 78, 108, 255}, ImageShape::Rect);
  Object& lastHalf = Group(s, &scores, "Last score", {Anchor::MiddleLeft, {0, 0}, {460, 280}});
  Label(s, &lastHalf, "ScoreText", {Anchor::TopCentre, {0, 40}, {420, 60}}, "Last score", 40, kSoft);
  menu.ScoreText = Label(s, &lastHalf, "ScoreValueText", {Anchor::TopCentre, {0, 110}, {420, 130}}, "0", 112,
                         palette::kWhite, HorizontalAlign::Centre, true);
  Object& bestHalf = Group(s, &scores, "Best score", {Anchor::MiddleRight, {0, 0}, {460, 280}});
  Label(s, &bestHalf, "BestSocreText", {Anchor::TopCentre, {0, 40}, {420, 60}}, "Best score", 40, kSoft);
  menu.bestScoreText = Label(s, &bestHalf, "BestScoreValueText", {Anchor::TopCentre, {0, 110}, {420, 130}}, "0", 112,
                             palette::kAccent, HorizontalAlign::Centre, true);

  // Start.
  MenuButton(s, &canvas, "StartButton", {Anchor::TopCentre, {0, 1040}, {760, 180}}, palette::kAccent, menu, "GameStart",
             &MainManager::GameStart, "GameStartText", "Start", 76);

  // Settings: the sound switch, the language and the help.
  Object& settings = Panel(s, &canvas, "Settings card", {Anchor::TopCentre, {0, 1280}, {920, 330}}, kCard,
                           ImageShape::RoundedRect, 40);
  Label(s, &settings, "MainSettingsText", {Anchor::TopLeft, {40, 22}, {840, 56}}, "Settings", 38, kSoft,
        HorizontalAlign::Left, true);

  // The switch shows its state; a tap flips it. SoundOnObj is shown while sound is off and
  // turns it on; SoundOffObj is shown while sound is on and turns it off.
  Object& soundOn = Tile(s, &settings, "SoundOnObj", {28, 90}, kTile);
  soundOn.AddComponent<Button>().Bind(menu, "SoundOnButton", &MainManager::SoundOnButton);
  SpeakerIcon(s, soundOn, "SoundOnObj icon", false, palette::kMuted, kTile);
  TileCaption(s, soundOn, "SoundOFFText", "Sound Off");
  Object& soundOff = Tile(s, &settings, "SoundOffObj", {28, 90}, palette::kTeal);
  soundOff.AddComponent<Button>().Bind(menu, "SoundOffButton", &MainManager::SoundOffButton);
  SpeakerIcon(s, soundOff, "SoundOffObj icon", true, palette::kWhite, palette::kTeal);
  TileCaption(s, soundOff, "SoundONText", "Sound On");
  soundOn.SetActive(false);  // the scene starts with the switch on
  menu.SoundOnObj = soundOn;
  menu.SoundOffObj = soundOff;

  // Language: shows the current language; the localisation binds it to its language panel
  // (LANGUAGEPannelOpen), which opens over the menu with its 30 language buttons.
  Object& language = Tile(s, &settings, "LanguageButton", {328, 90}, kTile);
  Label(s, &language, "LanguageChoiceText", {Anchor::TopCentre, {0, 46}, {244, 50}}, "Language", 34, kSoft);
  Label(s, &language, "LanguageNameText", {Anchor::TopCentre, {0, 104}, {244, 60}}, "English", 44, palette::kWhite,
        HorizontalAlign::Centre, true);

  Object& help = Tile(s, &settings, "HelpButton", {628, 90}, kTile);
  help.AddComponent<Button>().Bind(menu, "HelpButton", &MainManager::HelpButton);
  Object& helpBadge =
      Panel(s, &help, "HelpButton icon", {Anchor::TopCentre, {0, 30}, {110, 110}}, palette::kWhite, ImageShape::Circle);
  Label(s, &helpBadge, "HelpButton icon mark", {Anchor::Centre, {0, 2}, {110, 110}}, "?", 80, kTile,
        HorizontalAlign::Centre, true);
  TileCaption(s, help, "HelpsText", "Help");

  // The web pages.
  Object& links = Group(s, &canvas, "Links", {Anchor::TopCentre, {0, 1650}, {920, 90}});
  MenuButton(s, &links, "PrivacyButton", {Anchor::MiddleLeft, {0, 0}, {296, 90}}, kCard, menu, "Privacybutton",
             &MainManager::Privacybutton, "privacypolicyText", "Privacy Policy", 32, kSoft);
  MenuButton(s, &links, "ServiceButton", {Anchor::Centre, {0, 0}, {296, 90}}, kCard, menu, "Servicebutton",
             &MainManager::Servicebutton, "TermsofservicesText", "Terms of Service", 32, kSoft);
  MenuButton(s, &links, "SocialButton", {Anchor::MiddleRight, {0, 0}, {296, 90}}, kCard, menu, "FacebookWebSite",
             &MainManager::FacebookWebSite, "SocialText", "Follow Us", 32, kSoft);

  // Exit, through the confirmation.
  MenuButton(s, &canvas, "ExitButton", {Anchor::TopCentre, {0, 1780}, {360, 100}}, {70, 78, 108, 255}, menu,
             "ExitButton", &MainManager::ExitButton, "GameEndText", "Exit", 44);

  // The help panel.
  Object* helpCard = nullptr;
  Object& helpPanel = ModalPanel(s, &canvas, "InpomationPannel", {900, 1120}, helpCard);
  Label(s, helpCard, "HelpTitle", {Anchor::TopCentre, {0, 70}, {800, 90}}, "How to Play", 68, palette::kInk,
        HorizontalAlign::Centre, true);
  const struct {
    const char* title;
    const char* body;
  } rules[] = {
      {"Switch", "Tap the left or right button to send the runner down the slope that way."},
      {"Dodge", "Stay clear of everything that comes your way. One hit ends the run."},
      {"Survive", "Your score is the seconds you last. Beat your best score!"},
  };
  float y = 210;
  for (const auto& rule : rules) {
    Object& row = Group(s, helpCard, std::string("HelpRule ") + rule.title, {Anchor::TopCentre, {0, y}, {780, 220}});
    Panel(s, &row, std::string("HelpRule ") + rule.title + " dot", {Anchor::TopLeft, {0, 12}, {36, 36}},
          palette::kAccent, ImageShape::Circle);
    Label(s, &row, std::string("HelpRule ") + rule.title + " title", {Anchor::TopLeft, {64, 0}, {716, 60}}, rule.title,
          48, palette::kInk, HorizontalAlign::Left, true);
    Label(s, &row, std::string("HelpRule ") + rule.title + " text", {Anchor::TopLeft, {64, 66}, {716, 140}}, rule.body,
          38, palette::kMuted, HorizontalAlign::Left)
        .vertical = VerticalAlign::Top;
    y += 240;
  }
  MenuButton(s, helpCard, "HelpExitButton", {Anchor::BottomCentre, {0, -60}, {460, 140}}, palette::kTeal, menu,
             "HelpExitButton", &MainManager::HelpExitButton, "HelpExitText", "Got It", 54);
  helpPanel.SetActive(false);
  menu.InpomationPannel = helpPanel;

  // The exit confirmation (over the help panel when both are shown).
  Object* exitCard = nullptr;
  Object& exitPanel = ModalPanel(s, &canvas, "EscapeExitPannel", {860, 520}, exitCard);
  Label(s, exitCard, "EscapeTitle", {Anchor::TopCentre, {0, 80}, {780, 90}}, "Leave the game?", 64, palette::kInk,
        HorizontalAlign::Centre, true);
  Label(s, exitCard, "EscapeText", {Anchor::TopCentre, {0, 180}, {760, 90}}, "Your scores are kept for next time.", 40,
        palette::kMuted);
  MenuButton(s, exitCard, "EscapebuttonYes", {Anchor::BottomLeft, {60, -60}, {350, 140}}, palette::kAccent, menu,
             "EscapebuttonYes", &MainManager::EscapebuttonYes, "EscapeYesText", "Yes", 54);
  MenuButton(s, exitCard, "EscapebuttonNo", {Anchor::BottomRight, {-60, -60}, {350, 140}}, palette::kTeal, menu,
             "EscapebuttonNo", &MainManager::EscapebuttonNo, "EscapeNoText", "No", 54);
  exitPanel.SetActive(false);
  menu.EscapeExitPannel = exitPanel;

  // The language panel and its confirmation come here, over the other panels.
}

}  // namespace slant::scenes
