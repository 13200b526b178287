// The main menu: the title, the last and the best score, the start button, a settings
// card (sound switch, language, help), the three web pages and the exit button, with the
// help panel and the exit confirmation over it. The banner advert holder lives here too;
// the band at the top of the screen is kept free for its banner.
//
// Label objects carry the names of the menu texts' fields (GameTitleText, ScoreText,
// BestSocreText, GameStartText, ...); the English texts here stay when no column applies,
// and are the table's English word for word. The language tile opens the language panel: 30 buttons, each
// with its language's own name, and a confirmation over it.
#include <cstdint>
#include <utility>

#include "app/AdmobTop.h"
#include "app/MainManager.h"
#include "engine/ui/UISystem.h"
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

// What the menu's panels are built into and bound to.
struct Menu {
  MainManager& manager;
  MainLocal& local;
  localisation::SceneTexts& words;  // the words no menu-text field carries, by row name
  Object& canvas;
};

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
template <typename T>
Object& Tile(Scene& s, Object* parent, std::string name, Vec2 position, Color face, T& target, std::string handler,
             void (T::*method)()) {
  return MakeButton(s, parent, std::move(name), {Anchor::TopLeft, position, {264, 220}}, face, target,
                    std::move(handler), method, ImageShape::RoundedRect, 32)
      .gameObject();
}

Text& TileCaption(Scene& s, Object& tile, std::string name, std::string text) {
  return Label(s, &tile, std::move(name), {Anchor::BottomCentre, {0, -22}, {244, 60}}, std::move(text), 38,
               palette::kWhite, HorizontalAlign::Centre, true);
}

// A speaker: a box and a cone, with two sound waves when `waves`, crossed out otherwise.
// `face` is the tile's colour, which hides the waves' halves behind the cone.
void SpeakerIcon(Scene& s, Object& tile, const std::string& name, bool waves, Color ink, Color face) {
  Object& icon = Group(s, &tile, name, {Anchor::TopCentre, {0, 30}, {150, 110}});
  KeepLeftToRight(icon);  // a speaker faces the same way in every language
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

// Quiet backdrop: a glow behind the title and a few hazards drifting on the slope.
void Backdrop(Scene& s, Object& canvas) {
  constexpr Color kGlow = palette::kAccent;  // drawn faintly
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
    Panel(s, &canvas, "Backdrop hazard", {Anchor::TopLeft, h.at, {h.size, h.size}}, palette::kGhost, h.shape)
        .GetComponent<Image>()
        ->raycastTarget = false;
}

// The emblem, the game's name and the tagline.
void Title(Scene& s, Menu& m) {
  Object& emblem = Group(s, &m.canvas, "Emblem", {Anchor::TopCentre, {0, kBannerBand + 40}, {200, 200}});
  Panel(s, &emblem, "Emblem disc", {Anchor::Centre, {0, 0}, {200, 200}}, palette::kEmblem, ImageShape::Circle);
  Panel(s, &emblem, "Emblem runner", {Anchor::Centre, {0, 0}, {96, 96}}, palette::kAccent, ImageShape::Star);
  m.local.GameTitleText = Label(s, &m.canvas, "GameTitleText", {Anchor::TopCentre, {0, 450}, {960, 160}}, "Slant", 150,
                                palette::kWhite, HorizontalAlign::Centre, true);
  m.words.Bind(Label(s, &m.canvas, "Tagline", {Anchor::TopCentre, {0, 600}, {960, 60}},
                     "Switch sides. Dodge everything.", 40, palette::kSoft),
               "tagline");
}

// Scores: the last game's on the left, the best on the right.
void ScoreCard(Scene& s, Menu& m) {
  Object& scores = Panel(s, &m.canvas, "Score card", {Anchor::TopCentre, {0, 700}, {920, 280}}, palette::kCard,
                         ImageShape::RoundedRect, 40);
  Panel(s, &scores, "Score divider", {Anchor::Centre, {0, 0}, {4, 180}}, palette::kQuiet, ImageShape::Rect);
  Object& lastHalf = Group(s, &scores, "Last score", {Anchor::MiddleLeft, {0, 0}, {460, 280}});
  m.local.ScoreText =
      Label(s, &lastHalf, "ScoreText", {Anchor::TopCentre, {0, 40}, {420, 60}}, "Last Score", 40, palette::kSoft);
  m.manager.ScoreText = Label(s, &lastHalf, "ScoreValueText", {Anchor::TopCentre, {0, 110}, {420, 130}}, "0", 112,
                              palette::kWhite, HorizontalAlign::Centre, true);
  Object& bestHalf = Group(s, &scores, "Best score", {Anchor::MiddleRight, {0, 0}, {460, 280}});
  m.local.BestSocreText =
      Label(s, &bestHalf, "BestSocreText", {Anchor::TopCentre, {0, 40}, {420, 60}}, "Best Score", 40, palette::kSoft);
  m.manager.bestScoreText = Label(s, &bestHalf, "BestScoreValueText", {Anchor::TopCentre, {0, 110}, {420, 130}}, "0",
                                  112, palette::kAccent, HorizontalAlign::Centre, true);
}

void StartButton(Scene& s, Menu& m) {
  m.local.GameStartText = AddCaption(s,
                                     MakeButton(s, &m.canvas, "StartButton", {Anchor::TopCentre, {0, 1040}, {760, 180}},
                                                palette::kAccent, m.manager, "GameStart", &MainManager::GameStart),
                                     "GameStartText", "Start", 76);
}

// Settings: the sound switch, the language and the help.
void SettingsCard(Scene& s, Menu& m) {
  Object& settings = Panel(s, &m.canvas, "Settings card", {Anchor::TopCentre, {0, 1280}, {920, 330}}, palette::kCard,
                           ImageShape::RoundedRect, 40);
  m.local.MainSettingsText = Label(s, &settings, "MainSettingsText", {Anchor::TopLeft, {40, 22}, {840, 56}}, "Settings",
                                   38, palette::kSoft, HorizontalAlign::Start, true);

  // The switch shows its state; a tap flips it. SoundOnObj is shown while sound is off and
  // turns it on; SoundOffObj is shown while sound is on and turns it off.
  Object& soundOn = Tile(s, &settings, "SoundOnObj", {28, 90}, palette::kTile, m.manager, "SoundOnButton",
                         &MainManager::SoundOnButton);
  SpeakerIcon(s, soundOn, "SoundOnObj icon", false, palette::kMuted, palette::kTile);
  m.local.SoundOFFText = TileCaption(s, soundOn, "SoundOFFText", "Sound Off");
  Object& soundOff = Tile(s, &settings, "SoundOffObj", {28, 90}, palette::kTeal, m.manager, "SoundOffButton",
                          &MainManager::SoundOffButton);
  SpeakerIcon(s, soundOff, "SoundOffObj icon", true, palette::kWhite, palette::kTeal);
  m.local.SoundONText = TileCaption(s, soundOff, "SoundONText", "Sound On");
  soundOn.SetActive(false);  // the scene starts with the switch on
  m.manager.SoundOnObj = soundOn;
  m.manager.SoundOffObj = soundOff;

  // Language: shows the current language and opens the language panel.
  Object& language = Tile(s, &settings, "LanguageButton", {328, 90}, palette::kTile, m.local, "LANGUAGEPannelOpen",
                          &MainLocal::LANGUAGEPannelOpen);
  m.local.LanguageChoiceText = Label(s, &language, "LanguageChoiceText", {Anchor::TopCentre, {0, 36}, {244, 66}},
                                     "Language", 34, palette::kSoft);
  m.local.LanguageNameText = Label(s, &language, "LanguageNameText", {Anchor::TopCentre, {0, 104}, {244, 60}},
                                   "English", 44, palette::kWhite, HorizontalAlign::Centre, true);

  Object& help =
      Tile(s, &settings, "HelpButton", {628, 90}, palette::kTile, m.manager, "HelpButton", &MainManager::HelpButton);
  Object& helpBadge =
      Panel(s, &help, "HelpButton icon", {Anchor::TopCentre, {0, 30}, {110, 110}}, palette::kWhite, ImageShape::Circle);
  Label(s, &helpBadge, "HelpButton icon mark", {Anchor::Centre, {0, 2}, {110, 110}}, "?", 80, palette::kTile,
        HorizontalAlign::Centre, true);
  m.local.HelpsText = TileCaption(s, help, "HelpsText", "Help");
}

// The web pages.
void LinksRow(Scene& s, Menu& m) {
  Object& links = Group(s, &m.canvas, "Links", {Anchor::TopCentre, {0, 1650}, {920, 90}});
  m.local.privacypolicyText =
      AddCaption(s,
                 MakeButton(s, &links, "PrivacyButton", {Anchor::MiddleLeft, {0, 0}, {296, 90}}, palette::kCard,
                            m.manager, "Privacybutton", &MainManager::Privacybutton),
                 "privacypolicyText", "Privacy Policy", 32, palette::kSoft);
  m.local.TermsofservicesText =
      AddCaption(s,
                 MakeButton(s, &links, "ServiceButton", {Anchor::Centre, {0, 0}, {296, 90}}, palette::kCard, m.manager,
                            "Servicebutton", &MainManager::Servicebutton),
                 "TermsofservicesText", "Terms of Service", 32, palette::kSoft);
  // The social-media page is where players leave their reviews.
  m.local.ReviewsText =
      AddCaption(s,
                 MakeButton(s, &links, "SocialButton", {Anchor::MiddleRight, {0, 0}, {296, 90}}, palette::kCard,
                            m.manager, "FacebookWebSite", &MainManager::FacebookWebSite),
                 "ReviewsText", "Reviews", 32, palette::kSoft);
}

// Exit, through the confirmation.
void ExitButton(Scene& s, Menu& m) {
  m.local.GameEndText = AddCaption(s,
                                   MakeButton(s, &m.canvas, "ExitButton", {Anchor::TopCentre, {0, 1780}, {360, 100}},
                                              palette::kQuiet, m.manager, "ExitButton", &MainManager::ExitButton),
                                   "GameEndText", "Exit", 44);
}

// The help panel: three rules, each a dot at the start of its row, then its title and text.
void HelpPanel(Scene& s, Menu& m) {
  Object* helpCard = nullptr;
  Object& helpPanel = ModalPanel(s, &m.canvas, "InpomationPannel", {900, 1120}, helpCard);
  m.words.Bind(Label(s, helpCard, "HelpTitle", {Anchor::TopCentre, {0, 70}, {800, 90}}, "How to Play", 68,
                     palette::kInk, HorizontalAlign::Centre, true),
               "help_title");
  const struct {
    const char* title;
    const char* body;
    const char* row;  // the rows' names: row_title and row_text
  } rules[] = {
      {"Switch", "Tap anywhere on the field to send the runner down the slope the other way.", "help_switch"},
      {"Dodge", "Stay clear of the rising hazards and the walls. One hit ends the run.", "help_dodge"},
      {"Survive", "Your score is the seconds you last. Beat your best score!", "help_survive"},
  };
  // The title and text are aligned to where they start reading; on a mirrored canvas the
  // row starts from the right, its dot first.
  float y = 210;
  for (const auto& rule : rules) {
    Object& row = Group(s, helpCard, std::string("HelpRule ") + rule.title, {Anchor::TopCentre, {0, y}, {780, 220}});
    Panel(s, &row, std::string("HelpRule ") + rule.title + " dot", {Anchor::TopLeft, {0, 12}, {36, 36}},
          palette::kAccent, ImageShape::Circle);
    Text& title =
        Label(s, &row, std::string("HelpRule ") + rule.title + " title", {Anchor::TopLeft, {64, 0}, {716, 60}},
              rule.title, 48, palette::kInk, HorizontalAlign::Start, true);
    Text& body = Label(s, &row, std::string("HelpRule ") + rule.title + " text",
                       {Anchor::TopLeft, {64, 66}, {716, 140}}, rule.body, 38, palette::kMuted, HorizontalAlign::Start);
    body.vertical = VerticalAlign::Top;
    m.words.Bind(title, std::string(rule.row) + "_title");
    m.words.Bind(body, std::string(rule.row) + "_text");
    y += 240;
  }
  m.words.Bind(AddCaption(s,
                          MakeButton(s, helpCard, "HelpExitButton", {Anchor::BottomCentre, {0, -60}, {460, 140}},
                                     palette::kTeal, m.manager, "HelpExitButton", &MainManager::HelpExitButton),
                          "HelpExitText", "Got It", 54),
               "help_got_it");
  helpPanel.SetActive(false);
  m.manager.InpomationPannel = helpPanel;
}

// The exit confirmation (over the help panel when both are shown).
void ExitConfirmation(Scene& s, Menu& m) {
  Object* exitCard = nullptr;
  Object& exitPanel = ModalPanel(s, &m.canvas, "EscapeExitPannel", {860, 520}, exitCard);
  m.words.Bind(Label(s, exitCard, "EscapeTitle", {Anchor::TopCentre, {0, 80}, {780, 90}}, "Leave the game?", 64,
                     palette::kInk, HorizontalAlign::Centre, true),
               "exit_question");
  m.words.Bind(Label(s, exitCard, "EscapeText", {Anchor::TopCentre, {0, 180}, {760, 90}},
                     "Your scores are kept for next time.", 40, palette::kMuted),
               "exit_note");
  m.words.Bind(AddCaption(s,
                          MakeButton(s, exitCard, "EscapebuttonYes", {Anchor::BottomLeft, {60, -60}, {350, 140}},
                                     palette::kAccent, m.manager, "EscapebuttonYes", &MainManager::EscapebuttonYes),
                          "EscapeYesText", "Yes", 54),
               "yes");
  m.words.Bind(AddCaption(s,
                          MakeButton(s, exitCard, "EscapebuttonNo", {Anchor::BottomRight, {-60, -60}, {350, 140}},
                                     palette::kTeal, m.manager, "EscapebuttonNo", &MainManager::EscapebuttonNo),
                          "EscapeNoText", "No", 54),
               "no");
  exitPanel.SetActive(false);
  m.manager.EscapeExitPannel = exitPanel;
}

// The confirmation of a picked language, under the list (over the note): yes saves and
// starts the game anew in that language, no keeps the list open. It shows and hides with
// its own flag; a closed list takes it out of sight with it.
void LanguageConfirmation(Scene& s, Menu& m, Object& languageCard) {
  Object& confirmPanel = Panel(s, &languageCard, "LANGUAGEPYesorNo", {Anchor::BottomCentre, {0, -22}, {1000, 216}},
                               palette::kPaper, ImageShape::RoundedRect, 32);
  m.local.LanguageyesnoText =
      Label(s, &confirmPanel, "LanguageyesnoText", {Anchor::MiddleLeft, {30, 0}, {620, 200}},
            "Change the language? The game will restart.", 42, palette::kInk, HorizontalAlign::Centre, true);
  TickIcon(s,
           MakeButton(s, &confirmPanel, "LanguageOK", {Anchor::MiddleRight, {-190, 0}, {150, 150}}, palette::kAccent,
                      m.local, "LanguageOK", &MainLocal::LanguageOK)
               .gameObject(),
           80, palette::kWhite);
  CrossIcon(s,
            MakeButton(s, &confirmPanel, "LanguageNO", {Anchor::MiddleRight, {-20, 0}, {150, 150}}, palette::kTeal,
                       m.local, "LanguageNO", &MainLocal::LanguageNO)
                .gameObject(),
            70, palette::kWhite);
  confirmPanel.SetActive(false);
  m.local.LANGUAGEPYesorNo = confirmPanel;
}

// The language panel, over the other panels: a globe, a close control and the 30
// languages, each named in its own language, in index order, three to a row. The
// current language's button has almost no face and cannot be pressed. Under the list, the
// confirmation of a pick; the list stays in reach, so another pick replaces the first.
void LanguagePanel(Scene& s, Menu& m) {
  Object* languageCard = nullptr;
  Object& languagePanel = ModalPanel(s, &m.canvas, "LANGUAGEPannelObj", {1040, 1560}, languageCard, palette::kCard);
  languageCard->GetComponent<RectTransform>()->anchoredPosition = {0, 110};  // clear of the banner
  GlobeIcon(s, *languageCard, "Language globe", {Anchor::TopLeft, {40, 40}, {110, 110}}, palette::kSoft);
  m.words.Bind(Label(s, languageCard, "LanguagePanelTitle", {Anchor::TopCentre, {0, 40}, {640, 110}},
                     "Choose a Language", 56, palette::kWhite, HorizontalAlign::Centre, true),
               "language_panel_title");
  CrossIcon(s,
            MakeButton(s, languageCard, "LanguagePanelClose", {Anchor::TopRight, {-30, 30}, {130, 130}}, palette::kTile,
                       m.local, "LANGUAGEPannelExit", &MainLocal::LANGUAGEPannelExit, ImageShape::Circle)
                .gameObject(),
            64, palette::kWhite);
  constexpr Vec2 kLanguageButton{320, 100};
  constexpr float kGap = 20, kRowGap = 14, kGridTop = 175;
  for (const LanguageEntry& language : kLanguages) {
    const int i = language.index - 1;
    const Vec2 at{20 + static_cast<float>(i % 3) * (kLanguageButton.x + kGap),
                  kGridTop + static_cast<float>(i / 3) * (kLanguageButton.y + kRowGap)};
    const std::string name = "Laguagebuttn" + std::to_string(language.index);
    Button& button =
        MakeButton(s, languageCard, name, {Anchor::TopLeft, at, kLanguageButton}, palette::kRaised, m.local,
                   std::string(language.handler), MainLocal::kLanguageHandlers[static_cast<std::size_t>(i)]);
    // The current language's button loses its face: its name stands on the card, plainly
    // not a button.
    button.disabledAlpha = 0.12f;
    SetTranslatedFontFloor(Label(s, &button.gameObject(), name + " caption",
                                 {Anchor::Centre, {0, 0}, {kLanguageButton.x - 24, 90}},
                                 std::string(language.nativeName), 38, palette::kWhite, HorizontalAlign::Centre, true));
    m.local.LanguageButton(language.index) = button.gameObject();
  }
  languagePanel.SetActive(false);
  m.local.LANGUAGEPannelObj = languagePanel;

  m.words.Bind(Label(s, languageCard, "LanguagePanelNote", {Anchor::BottomCentre, {0, -22}, {960, 216}},
                     "You can change it again at any time.", 38, palette::kSoft),
               "language_change_later");
  LanguageConfirmation(s, m, *languageCard);
  // The list opens at a press: its names, each in its own script, are laid out and drawn
  // ahead, one a frame after the menu's first frames, so the frame that opens it has
  // nothing new to draw.
  if (UISystem* ui = s.runtime().GetSystem<UISystem>()) ui->PrepareAhead(languagePanel);
}

}  // namespace

void BuildMainScene(Scene& s) {
  Object& managerObject = s.CreateObject("MainManager");
  auto& manager = managerObject.AddComponent<MainManager>();
  manager.SoundCheck = 1;  // sound is on until the player switches it off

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
  FollowReadingDirection(s, canvas);

  Menu m{manager, local, words, canvas};
  Backdrop(s, canvas);
  Title(s, m);
  ScoreCard(s, m);
  StartButton(s, m);
  SettingsCard(s, m);
  LinksRow(s, m);
  ExitButton(s, m);
  HelpPanel(s, m);
  ExitConfirmation(s, m);
  LanguagePanel(s, m);

  for (Ref<Text>* label : {&local.GameTitleText, &local.MainSettingsText, &local.ReviewsText, &local.HelpsText,
                           &local.TermsofservicesText, &local.privacypolicyText, &local.GameEndText, &local.SoundONText,
                           &local.SoundOFFText, &local.LanguageNameText, &local.LanguageChoiceText,
                           &local.LanguageyesnoText, &local.ScoreText, &local.BestSocreText, &local.GameStartText})
    SetTranslatedFontFloor(**label);
  for (auto& b : words.labels) SetTranslatedFontFloor(*b.label);
}

}  // namespace slant::scenes
