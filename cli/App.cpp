#include "cli/App.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string_view>

#include "app/AdmobTop.h"
#include "app/MainManager.h"
#include "app/Settings.h"
#include "cli/Options.h"
#include "cli/Script.h"
#include "colourball/Autopilot.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/SceneDump.h"
#include "engine/ui/UISystem.h"
#include "localisation/TableTools.h"
#include "scenes/Scenes.h"
#include "stage/Autoplay.h"

namespace slant::cli {
namespace {

constexpr float kScriptFrame = 1.0f / 60.0f;
// Without a script or --frames, a headless run shows this many frames (5 s of play).
constexpr long long kHeadlessFrames = 300;

// Presses that a script asked for, carried out in the next frame's input phase like a tap.
class ScriptPresses : public RuntimeSystem {
 public:
  struct Pending {
    std::string handler;
    int line;
  };
  std::vector<Pending> pending;
  bool failed = false;

  void OnInput(Runtime& runtime) override {
    for (const auto& p : pending) {
      if (!PressButton(runtime, p.handler)) {
        Debug::LogError("script line " + std::to_string(p.line) + ": no active, interactable button bound to " +
                        p.handler + " in " + runtime.activeSceneName());
        failed = true;
      }
    }
    pending.clear();
  }
};

int Fail(const std::string& message) {
  // The message quotes flags, script lines and paths from outside: escaped like a log line.
  std::cerr << "slant: " << EscapeForLog(message) << "\n";
  return 2;
}

// Whether `path` is the file at `store` (the same name once links and dots are resolved,
// or the same file under another name).
bool IsStoreFile(const std::filesystem::path& path, const std::filesystem::path& store) {
  std::error_code ec1, ec2;
  const auto a = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec1), ec1);
  const auto b = std::filesystem::weakly_canonical(std::filesystem::absolute(store, ec2), ec2);
  if (!ec1 && !ec2 && a == b) return true;
  return std::filesystem::equivalent(path, store, ec1) && !ec1;
}

// The outputs of a run (the flags' and the script's screenshots and dumps) may not be the
// store's own file: writing one there would replace the player's preferences.
std::string RefuseStoreOutputs(const Options& opt, const ScriptParse& script, const std::filesystem::path& store) {
  const std::string refusal = " is the preference store's own file; a screenshot or dump may not replace it";
  if (opt.screenshot && IsStoreFile(*opt.screenshot, store))
    return "--screenshot " + opt.screenshot->string() + refusal;
  if (opt.dump && IsStoreFile(*opt.dump, store)) return "--dump " + opt.dump->string() + refusal;
  for (const ScriptCommand& c : script.commands)
    if ((c.kind == ScriptCommand::Kind::Screenshot || c.kind == ScriptCommand::Kind::Dump) &&
        IsStoreFile(c.text, store))
      return "script " + opt.script->string() + ": line " + std::to_string(c.line) + ": " + c.text + refusal;
  return {};
}

}  // namespace

int RunSlant(const std::vector<std::string>& args) {
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) return Fail(parsed.error + " (see slant --help)");
  const Options& opt = parsed.options;
  if (opt.help) {
    std::cout << UsageText();
    return 0;
  }
  if (!opt.resourceDir.empty()) Resources::SetRoot(opt.resourceDir);
  if (opt.dumpTable) return DumpTableCommand(*opt.dumpTable, std::cout, std::cerr);
  if (opt.checkResources) return CheckResourcesCommand(Resources::Root(), std::cout, std::cerr);

  // Everything that can be wrong with the request is found before the store is touched.
  ScriptParse script;
  if (opt.script) {
    script = LoadScript(*opt.script);
    if (!script.error.empty()) return Fail("script " + opt.script->string() + ": " + script.error);
  }

  const std::filesystem::path storeFile = opt.dataDir / "prefs.txt";
  if (const std::string refused = RefuseStoreOutputs(opt, script, storeFile); !refused.empty()) return Fail(refused);

  DesktopPlatform platform;
  platform.poseAsAndroid = opt.android;
  if (opt.systemLanguageGiven) platform.languageOverride = opt.systemLanguage;
  if (opt.seed) Random::InitState(*opt.seed);
  if (opt.noNetwork) ads::MobileAds::SetNetworkAvailable(false);

  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) return Fail("cannot use the data folder " + opt.dataDir.string() + ": " + ec.message());
  PrefStore prefs(storeFile);

  HostConfig config;
  config.headless = opt.headless;
  config.fullscreen = opt.fullscreen;
  DesktopHost host(config, platform, prefs);
  std::string error;
  if (!host.Init(error)) return Fail(error);
  Runtime& runtime = host.runtime();
  scenes::RegisterScenes(runtime);
  int startScene = 0;
  if (opt.scene) {
    startScene = runtime.SceneIndex(*opt.scene);
    if (startScene < 0) return Fail("--scene: there is no scene \"" + *opt.scene + "\"");
  }

  prefs.Load();
  app::Settings::SetCurrent(app::LoadSettings(opt.dataDir, Resources::Root()));
  host.onBackground = [&prefs] { prefs.Save(); };
  auto& presses = runtime.AddSystem<ScriptPresses>();
  auto& pilot = runtime.AddSystem<stage::AutoplayPilot>();
  pilot.enabled = opt.autoplay;
  auto& colourPilot = runtime.AddSystem<colourball::Autopilot>();
  colourPilot.enabled = opt.autoplay;

  runtime.BootScene(startScene);

  long long frames = 0;
  bool open = true;
  bool failed = false;
  const auto frameLimitReached = [&] { return opt.frames && frames >= *opt.frames; };
  const auto runFrame = [&](float seconds) {
    open = host.PumpEvents() && open;
    runtime.Frame(seconds);
    ++frames;
  };
  const auto running = [&] { return open && !platform.quitRequested() && !frameLimitReached(); };

  if (opt.script) {
    for (const ScriptCommand& c : script.commands) {
      if (!running()) break;
      using K = ScriptCommand::Kind;
      Input& input = runtime.input();
      switch (c.kind) {
        case K::Frames:
          for (long long i = 0; i < c.count && running(); ++i) runFrame(kScriptFrame);
          break;
        case K::Press:
          presses.pending.push_back({c.text, c.line});
          runFrame(kScriptFrame);
          break;
        case K::Tap:
          input.QueuePointer({PointerEvent::Kind::Down, {c.x, c.y}});
          input.QueuePointer({PointerEvent::Kind::Up, {c.x, c.y}});
          runFrame(kScriptFrame);
          break;
        case K::Down:
          input.QueuePointer({PointerEvent::Kind::Down, {c.x, c.y}});
          runFrame(kScriptFrame);
          break;
        case K::Drag:
          input.QueuePointer({PointerEvent::Kind::Drag, {c.x, c.y}});
          runFrame(kScriptFrame);
          break;
        case K::Up:
          input.QueuePointer({PointerEvent::Kind::Up, input.pointerPosition()});
          runFrame(kScriptFrame);
          break;
        case K::Back:
          input.QueueKeyDown(KeyCode::Escape);
          input.QueueKeyUp(KeyCode::Escape);
          runFrame(kScriptFrame);
          break;
        case K::Screenshot:
          if (!host.SaveScreenshot(c.text)) {
            Debug::LogError("script line " + std::to_string(c.line) + ": could not save the screenshot " + c.text);
            failed = true;
          }
          break;
        case K::Dump:
          if (std::string why; !DumpSceneToFile(runtime, c.text, why)) {
            Debug::LogError("script line " + std::to_string(c.line) + ": could not dump the scene: " + why);
            failed = true;
          }
          break;
        case K::Kill:
          // A simulated crash: the process ends here, nothing is saved.
          std::fflush(stdout);
          std::fflush(stderr);
          ::_exit(137);
        case K::Quit:
          open = false;
          break;
        case K::Autoplay:
          pilot.enabled = c.on;
          colourPilot.enabled = c.on;
          break;
        case K::Background:
          host.EnterBackground();
          break;
        case K::Foreground:
          host.EnterForeground();
          break;
      }
    }
  } else if (opt.headless) {
    const long long limit = opt.frames ? *opt.frames : kHeadlessFrames;
    while (running() && frames < limit) runFrame(kScriptFrame);
  } else {
    host.MeasureFrameTime();
    while (running()) runFrame(host.MeasureFrameTime());
  }

  // A normal end: pending writes are saved so no result is lost on quitting.
  prefs.Save();
  if (opt.screenshot && !host.SaveScreenshot(*opt.screenshot)) {
    Debug::LogError("could not save the screenshot " + opt.screenshot->string());
    failed = true;
  }
  if (std::string why; opt.dump && !DumpSceneToFile(runtime, *opt.dump, why)) {
    Debug::LogError("could not dump the scene: " + why);
    failed = true;
  }
  if (opt.headless) {
    std::string summary = "ran " + std::to_string(frames) + " frames, ending in " + runtime.activeSceneName();
    if (const std::string play = stage::DescribePlay(runtime); !play.empty()) summary += ": " + play;
    if (const std::string menu = app::DescribeMenu(runtime); !menu.empty()) summary += ": " + menu;
    if (opt.screenshot) summary += "; screenshot " + opt.screenshot->string();
    std::cerr << "slant: " << EscapeForLog(summary) << "\n";
  }
  if (opt.printPrefs) {
    // What is on disk now, which is what the next start of the app will find.
    PrefStore durable(prefs.file());
    durable.Load();
    for (const auto& [key, value] : durable.Entries()) std::cout << key << "=" << value << "\n";
  }
  return failed || presses.failed ? 1 : 0;
}

}  // namespace slant::cli
