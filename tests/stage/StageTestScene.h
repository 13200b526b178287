/*
 * Fills a scene supplied by the test with a wired-up manager, runner or both. Element makes a
 * placed rectangle, Label and Control add a text or a bound button to it, and BuildStage stores
 * the results in the components' fields. StageOptions chooses which halves are built and their
 * starting values, and StageRefs carries the two component pointers back to the test. The halves
 * do not refer to each other here, so either can be left out.
 */
#pragma once
// A small play scene for the stage manager and runner tests: the two components with
// every panel, label and control they reference, each control a button bound to its
// handler so tests press it by name. No walls, hazards or camera: each test adds the
// little it needs.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/GameManager.h"
#include "stage/PlayerCtrl.h"

namespace slant::stage::testing {

// Non-owning pointers into the built scene, valid only as long as its objects. A component that
// was not asked for stays null, so a test using only one half must not touch the other.
struct StageRefs {
  GameManager* manager = nullptr;
  PlayerCtrl* runner = nullptr;
};

// Takes the centre and converts it to the offset of the top-left corner: a centre of {200, 1700}
// with the default size gives {150, 1650}. Elements made without a centre all lie on top of each
// other at {540, 960}, so they can be told apart by name but not by position.
inline Object& Element(Scene& s, const std::string& name, Object* parent = nullptr, Vec2 centre = {540, 960},
                       Vec2 size = {100, 100}) {
  Object& o = s.CreateObject(name, parent);
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchor = Anchor::TopLeft;
  rt.anchoredPosition = {centre.x - size.x / 2, centre.y - size.y / 2};
  rt.sizeDelta = size;
  return o;
}

inline Text& Label(Scene& s, const std::string& name) { return Element(s, name).AddComponent<Text>(); }

// T is deduced from both `target` and `method`, so the two must name exactly the same class; a
// method inherited from a base does not compile without a cast. `handler` is the name given to the
// binding, and `method` is what it calls.
template <typename T>
Object& Control(Scene& s, const std::string& name, T& target, const std::string& handler, void (T::*method)(),
                Object* parent = nullptr, Vec2 centre = {540, 960}) {
  Object& o = Element(s, name, parent, centre);
  o.AddComponent<Button>().Bind(target, handler, method);
  return o;
}

struct StageOptions {
  bool withManager = true;
  bool withRunner = true;
  int soundCheck = 0;  // the scene's value of the manager's SoundCheck field
  float startScore = 0.0f;
};

// Builds the scene into `s` and reports the two components through `out`.
inline void BuildStage(Scene& s, const StageOptions& opt, StageRefs& out) {
  // Pointers from an earlier build are dropped at once; both fields are set again at the end.
  out = {};
  GameManager* gm = nullptr;
  if (opt.withManager) {
    gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
    gm->SoundCheck = opt.soundCheck;
    gm->gameoverPannel = s.CreateObject("Game over");
    gm->GameOverScoreText = Label(s, "GameOverScoreText");
    gm->GameOverBestScoreText = Label(s, "GameOverBestScoreText");
    Object& stop = s.CreateObject("StopObj");
    gm->StopObj = stop;
    Control(s, "Resume", *gm, "SopPannelExit", &GameManager::SopPannelExit, &stop);
    gm->SoundOnObj = Control(s, "SoundOnObj", *gm, "SoundOnButton", &GameManager::SoundOnButton);
    gm->SoundOffObj = Control(s, "SoundOffObj", *gm, "SoundOffButton", &GameManager::SoundOffButton);
    Object& help = s.CreateObject("HelpObj");
    gm->HelpObj = help;
    gm->HelpImg1 = s.CreateObject("HelpImg1", &help);
    gm->HelpImg2 = s.CreateObject("HelpImg2", &help);
    gm->HelpImg3 = s.CreateObject("HelpImg3", &help);
    Control(s, "Next page", *gm, "RightHelpBtn", &GameManager::RightHelpBtn, &help);
    Control(s, "Previous page", *gm, "LeftHelpBtn", &GameManager::LeftHelpBtn, &help);
    gm->MainMenuObj = s.CreateObject("MainMenuObj");
    gm->MainRestartObj = s.CreateObject("MainRestartObj");
    // The panels start closed, and this runs after all five fields are set because each is
    // dereferenced here.
    for (Object* panel : {gm->gameoverPannel.get(), gm->StopObj.get(), gm->HelpObj.get(), gm->MainMenuObj.get(),
                          gm->MainRestartObj.get()})
      panel->SetActive(false);
    // HelpImg1 is left active, so the first page is the one showing when HelpObj is opened.
    gm->HelpImg2->SetActive(false);
    gm->HelpImg3->SetActive(false);
    Control(s, "Pause", *gm, "StopPannel", &GameManager::StopPannel);
    Control(s, "Restart by name", *gm, "GameReStart", &GameManager::GameReStart);
    Control(s, "Restart by index", *gm, "ReStartButton", &GameManager::ReStartButton);
    Control(s, "Menu", *gm, "MainScnen", &GameManager::MainScnen);
    Control(s, "Help", *gm, "HelpButton", &GameManager::HelpButton);
    Control(s, "Restart panel", *gm, "MainRestartBtn", &GameManager::MainRestartBtn);
    Control(s, "Menu panel", *gm, "MainMenuBtn", &GameManager::MainMenuBtn);
    Control(s, "Card", *gm, "CardButtonClick", &GameManager::CardButtonClick);
  }
  PlayerCtrl* pc = nullptr;
  if (opt.withRunner) {
    Object& runner = s.CreateObject("Player");
    runner.tag = "Player";
    pc = &runner.AddComponent<PlayerCtrl>();
    pc->score = opt.startScore;
    pc->MoveSpeed = 5.0f;  // replaced by 21 when the runner is created
    // The turn buttons get centres of their own: they span 150 to 250 and 830 to 930 across, so
    // they overlap neither each other nor the controls at the default centre.
    pc->LeftButton =
        Control(s, "LeftButton", *pc, "OnMouseButtonLeft", &PlayerCtrl::OnMouseButtonLeft, nullptr, {200, 1700});
    pc->RightButton =
        Control(s, "RightButton", *pc, "OnMouseButtonRight", &PlayerCtrl::OnMouseButtonRight, nullptr, {880, 1700});
    // Both objects are children of the runner and move with it, while the score label has no
    // parent.
    pc->PlayerLeftObj = s.CreateObject("PlayerLeftObj", &runner);
    pc->PlayerRightObj = s.CreateObject("PlayerRightObj", &runner);
    pc->socreText = Label(s, "Score");
  }
  out.manager = gm;
  out.runner = pc;
}

}  // namespace slant::stage::testing
