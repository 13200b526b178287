#include "cli/App.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "app/AdmobTop.h"
#include "app/AppFrame.h"
#include "app/MainManager.h"
#include "app/Settings.h"
#include "cli/GameStart.h"
#include "cli/Options.h"
#include "cli/Script.h"
#include "cli/ScriptExecutor.h"
#include "colourball/Autopilot.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/AddressSanitizer.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/SceneDump.h"
#include "localisation/TableTools.h"
#include "stage/Autoplay.h"

namespace slant::cli {
namespace {

constexpr float kScriptFrame = 1.0f / 60.0f;
// Without a script or --frames, a headless run shows this many frames (5 s of play).
constexpr long long kHeadlessFrames = 300;

int Fail(const std::string& message) {
  // The message quotes flags, script lines and paths from outside: escaped like a log line.
  std::cerr << "slant: " << EscapeForLog(message) << "\n";
  return 2;
}

// The menu's numbers as the store holds them: on the frame the menu loads, its labels still
// show what the scene placed. The sound switch reads as the menu reads it: the stored
// value, else the menu's own.
std::string DescribeStoredMenu(Runtime& runtime, const PrefStore& prefs) {
  const app::MainManager* menu = runtime.FindObjectOfType<app::MainManager>();
  if (!menu) return {};
  const int sound = prefs.GetInt(app::kSoundCheck, menu->SoundCheck);
  return "last score " + std::to_string(prefs.GetInt(app::kScore)) + ", best " +
         std::to_string(prefs.GetInt(app::kBestScore)) + ", sound " +
         (sound == 1   ? "on"
          : sound == 0 ? "off"
                       : "unset");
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
Status RefuseStoreOutputs(const Options& opt, const ScriptParse& script, const std::filesystem::path& store) {
  const std::string refusal = " is the preference store's own file; a screenshot or dump may not replace it";
  if (opt.screenshot && IsStoreFile(*opt.screenshot, store))
    return Status::Failure("--screenshot " + opt.screenshot->string() + refusal);
  if (opt.dump && IsStoreFile(*opt.dump, store)) return Status::Failure("--dump " + opt.dump->string() + refusal);
  for (const ScriptCommand& c : script.commands)
    if ((c.kind == ScriptCommand::Kind::Screenshot || c.kind == ScriptCommand::Kind::Dump) &&
        IsStoreFile(c.text, store))
      return Status::Failure("script " + opt.script->string() + ": line " + std::to_string(c.line) + ": " + c.text +
                             refusal);
  return {};
}

// Ends the process with `status` once what was written to the standard streams is out.
[[noreturn]] void EndProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int RunSlant(const std::vector<std::string>& args, RunEnd end) {
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.status) return Fail(parsed.status.why() + " (see slant --help)");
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
    if (!script.status) return Fail("script " + opt.script->string() + ": " + script.status.why());
  }

  const std::filesystem::path storeFile = opt.dataDir / "prefs.txt";
  if (const Status refused = RefuseStoreOutputs(opt, script, storeFile); !refused) return Fail(refused.why());

  DesktopPlatform platform;
  platform.poseAsAndroid = opt.android;
  if (opt.systemLanguageGiven) platform.languageOverride = opt.systemLanguage;
  if (opt.noNetwork) ads::MobileAds::SetNetworkAvailable(false);

  GameStartConfig config;
  config.dataDir = opt.dataDir;
  config.host.headless = opt.headless;
  config.host.fullscreen = opt.fullscreen;
  config.scene = opt.scene;
  config.seed = opt.seed;
  config.shippedSettings = app::FolderReader(Resources::Root());
  config.shippedSettingsName = (Resources::Root() / app::kSettingsFileName).string();
  GameStart game(config, platform);
  if (const Status started = game.Start(); !started) return Fail(started.why());
  DesktopHost& host = game.host();
  Runtime& runtime = game.runtime();
  PrefStore& prefs = game.prefs();
  auto& pilot = runtime.AddSystem<stage::AutoplayPilot>();
  pilot.enabled = opt.autoplay;
  pilot.human = opt.autoplayHuman;
  auto& colourPilot = runtime.AddSystem<colourball::Autopilot>();
  colourPilot.enabled = opt.autoplay;

  long long frames = 0;
  bool open = true;
  const auto frameLimitReached = [&] { return opt.frames && frames >= *opt.frames; };
  const auto runFrame = [&](float seconds) {
    open = host.PumpEvents() && open;
    runtime.Frame(seconds);
    ++frames;
  };
  const auto running = [&] { return open && !platform.quitRequested() && !frameLimitReached(); };
  std::optional<ScriptExecutor> executor;
  if (opt.script)
    executor.emplace(host, ScriptExecutor::Run{running, [&] { runFrame(kScriptFrame); }, [&] { open = false; },
                                               [&](bool on) { pilot.enabled = colourPilot.enabled = on; }});

  game.BootFirstScene();
  bool failed = false;
  if (executor) {
    failed = !executor->Execute(script.commands);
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
  if (const Status dumped = opt.dump ? DumpSceneToFile(runtime, *opt.dump) : Status(); !dumped) {
    Debug::LogError("could not dump the scene: " + dumped.why());
    failed = true;
  }
  if (opt.headless) {
    std::string summary = "ran " + std::to_string(frames) + " frames with seed " + std::to_string(game.seed()) +
                          ", ending in " + runtime.activeSceneName();
    if (const std::string play = stage::DescribePlay(runtime); !play.empty()) summary += ": " + play;
    if (const std::string menu = DescribeStoredMenu(runtime, prefs); !menu.empty()) summary += ": " + menu;
    if (opt.screenshot) summary += "; screenshot " + opt.screenshot->string();
    std::cerr << "slant: " << EscapeForLog(summary) << "\n";
  }
  if (opt.printPrefs) {
    // What is on disk now, which is what the next start of the app will find.
    PrefStore durable(prefs.file());
    durable.Load();
    for (const auto& [key, value] : durable.Entries()) std::cout << key << "=" << value << "\n";
  }
  const int status = failed ? 1 : 0;
  if (end == RunEnd::EndProcess && !kAddressSanitizer) EndProcess(status);
  return status;
}

}  // namespace slant::cli
