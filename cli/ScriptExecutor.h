#pragma once
// Carries out a script's commands against the running game, one after another, as a
// player and a test harness would: frames at a fixed 1/60 s, presses and pointer events
// in the next frame's input, screenshots and dumps of the last frame, the app going to the
// background and back, a simulated crash, a normal quit.
#include <functional>
#include <vector>

#include "cli/Script.h"

namespace slant {
class DesktopHost;
}

namespace slant::cli {

class ScriptPresses;

class ScriptExecutor {
 public:
  struct Run {
    std::function<bool()> going;            // false once the run ends (closed, quit, frame limit)
    std::function<void()> frame;            // one frame of 1/60 s
    std::function<void()> quit;             // the script's `quit`: a normal end
    std::function<void(bool on)> autoplay;  // switches the autoplay pilots
  };

  // Adds the system that carries out presses to the host's runtime.
  ScriptExecutor(DesktopHost& host, Run run);

  // Runs `commands` in order while the run goes on. False when a step failed (each
  // failure is logged with its line).
  bool Execute(const std::vector<ScriptCommand>& commands);

 private:
  bool Step(const ScriptCommand& c);

  DesktopHost& host_;
  Run run_;
  ScriptPresses& presses_;
};

}  // namespace slant::cli
