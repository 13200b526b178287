/*
 * Turns parsed script commands into calls on the host, its input queue and the run's callbacks.
 * Execute walks the list and hands each command to Step. Input commands first queue their events
 * or a press, then run one frame, so their effect has happened before the next command starts.
 * Presses go through a runtime system whose failure flag is read once the list is done.
 */
#include "cli/ScriptExecutor.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/platform/desktop/DesktopHost.h"
#include "engine/ui/SceneDump.h"
#include "engine/ui/UISystem.h"

namespace slant::cli {

// Presses that a script asked for, carried out in the next frame's input phase like a tap.
class ScriptPresses : public RuntimeSystem {
 public:
  struct Pending {
    std::string handler;
    int line;
  };
  std::vector<Pending> pending;
  bool failed = false;

  // Runs inside the frame that Step starts right after queuing a press. A miss can't be returned
  // to Step from here, so it is logged and kept in `failed`. That flag is not reset, so a later
  // Execute on the same executor also returns false.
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

ScriptExecutor::ScriptExecutor(DesktopHost& host, Run run)
    : host_(host), run_(std::move(run)), presses_(host.runtime().AddSystem<ScriptPresses>()) {}

bool ScriptExecutor::Execute(const std::vector<ScriptCommand>& commands) {
  bool ok = true;
  for (const ScriptCommand& c : commands) {
    if (!run_.going()) break;
    // Step stands left of && so that it still runs after an earlier failure; swapped, the first
    // failure would skip all later commands.
    ok = Step(c) && ok;
  }
  return ok && !presses_.failed;
}

bool ScriptExecutor::Step(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  Input& input = host_.runtime().input();
  switch (c.kind) {
    case K::Frames:
      for (long long i = 0; i < c.count && run_.going(); ++i) run_.frame();
      return true;
    case K::Press:
      presses_.pending.push_back({c.text, c.line});
      run_.frame();
      return true;
    case K::Tap:
      // Both events are queued before the one frame, so a tap takes a single frame, while Down and
      // Up as separate commands take one each.
      input.QueuePointer({PointerEvent::Kind::Down, {c.x, c.y}});
      input.QueuePointer({PointerEvent::Kind::Up, {c.x, c.y}});
      run_.frame();
      return true;
    case K::Down:
      input.QueuePointer({PointerEvent::Kind::Down, {c.x, c.y}});
      run_.frame();
      return true;
    case K::Drag:
      input.QueuePointer({PointerEvent::Kind::Drag, {c.x, c.y}});
      run_.frame();
      return true;
    case K::Up:
      // The command carries no coordinates, so the release happens where the input last had the
      // pointer.
      input.QueuePointer({PointerEvent::Kind::Up, input.pointerPosition()});
      run_.frame();
      return true;
    case K::Back:
      input.QueueKeyDown(KeyCode::Escape);
      input.QueueKeyUp(KeyCode::Escape);
      run_.frame();
      return true;
    case K::Screenshot:
      if (host_.SaveScreenshot(c.text)) return true;
      Debug::LogError("script line " + std::to_string(c.line) + ": could not save the screenshot " + c.text);
      return false;
    case K::Dump:
      if (const Status dumped = DumpSceneToFile(host_.runtime(), c.text); !dumped) {
        Debug::LogError("script line " + std::to_string(c.line) + ": could not dump the scene: " + dumped.why());
        return false;
      }
      return true;
    case K::Kill:
      // A simulated crash: the process ends here, nothing is saved.
      std::fflush(stdout);
      // _exit does not flush stdio buffers, so without these flushes buffered log lines would be
      // lost.
      std::fflush(stderr);
      ::_exit(137);
    case K::Quit:
      run_.quit();
      return true;
    case K::Autoplay:
      run_.autoplay(c.on);
      return true;
    case K::Background:
      host_.EnterBackground();
      return true;
    case K::Foreground:
      host_.EnterForeground();
      return true;
  }
  return true;
}

}  // namespace slant::cli
