#pragma once
// Scripts drive the real game from a file: one command per line, '#' starts a comment.
// Frames run at a fixed 1/60 s. A leading UTF-8 byte order mark is skipped; a line that
// holds a NUL byte, or more than kMaxScriptWords words, is a bad line.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Status.h"

namespace slant::cli {

// The largest script that is read, and the most commands it may hold (a command takes far
// more memory than its line, so the bytes alone would not keep a script small).
inline constexpr std::size_t kMaxScriptBytes = 16 * kMiB;
inline constexpr std::size_t kMaxScriptCommands = 100'000;
// The most words one line may hold (a command takes at most three).
inline constexpr std::size_t kMaxScriptWords = 8;
// How far off the 1080 x 1920 canvas a pointer command may point, either way.
inline constexpr float kMaxCanvasCoordinate = 100000.0f;

struct ScriptCommand {
  enum class Kind {
    Frames,
    Press,
    Tap,
    Down,
    Drag,
    Up,
    Back,
    Screenshot,
    Dump,
    Kill,
    Quit,
    Autoplay,
    Background,
    Foreground
  };
  Kind kind = Kind::Frames;
  int line = 0;         // line number in the file, from 1
  long long count = 0;  // Frames
  float x = 0, y = 0;   // Tap, Down, Drag: canvas pixels
  std::string text;     // Press: handler name; Screenshot, Dump: path
  bool on = false;      // Autoplay
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  Status status;  // fails with "line N: ..." when a line is bad
};

ScriptParse ParseScript(const std::string& text);
// Reads and parses FILE; a file that cannot be read is an error too.
ScriptParse LoadScript(const std::filesystem::path& file);

}  // namespace slant::cli
