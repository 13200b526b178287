#include "cli/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "cli/Options.h"

namespace slant::cli {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words of a line, at most kMaxScriptWords + 1 of them (one more tells a line that
// holds too many), so a line of millions of words costs no more than a short one.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size() && out.size() <= kMaxScriptWords;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// A real number in [lo, hi]: finite, within the bounds, and the whole word.
bool ToReal(const std::string& s, double lo, double hi, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out) && out >= lo && out <= hi;
}

bool ToCoordinate(const std::string& s, float& out) {
  double v = 0;
  if (!ToReal(s, -kMaxCanvasCoordinate, kMaxCanvasCoordinate, v)) return false;
  out = static_cast<float>(v);
  return true;
}

bool ToCount(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0 && out <= kMaxFrames;
}

const std::string kFramesBound = std::to_string(kMaxFrames);
const std::string kCoordinateBound = std::to_string(static_cast<long long>(kMaxCanvasCoordinate));

}  // namespace

ScriptParse ParseScript(const std::string& text) {
  ScriptParse r;
  int lineNo = 0;
  // A byte order mark is an encoding marker (editors on some systems write one), not
  // part of the first command.
  const std::size_t begin = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // Line by line over the text itself, no copy of it.
  for (std::size_t pos = begin; pos < text.size();) {
    const std::size_t nl = std::min(text.find('\n', pos), text.size());
    std::string_view raw = std::string_view(text).substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    auto bad = [&](const std::string& why) {
      r.status = Status::Failure("line " + std::to_string(lineNo) + ": " + why);
      r.commands.clear();
      return r;
    };
    // A NUL would end a path where the system reads it, so the file written would not be
    // the one the line names.
    if (raw.find('\0') != std::string_view::npos) return bad("holds a NUL byte");
    if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    const auto w = Words(raw);
    if (w.empty()) continue;
    if (w.size() > kMaxScriptWords) return bad("a line holds at most " + std::to_string(kMaxScriptWords) + " words");
    ScriptCommand c;
    c.line = lineNo;
    const std::string& cmd = w[0];
    if (r.commands.size() == kMaxScriptCommands)
      return bad("a script holds at most " + std::to_string(kMaxScriptCommands) + " commands");
    auto argc = [&](std::size_t n) { return w.size() == n + 1; };
    using K = ScriptCommand::Kind;
    if (cmd == "frames") {
      if (!argc(1) || !ToCount(w[1], c.count))
        return bad("frames needs a whole number of frames from 0 to " + kFramesBound);
      c.kind = K::Frames;
    } else if (cmd == "seconds") {
      double s = 0;
      if (!argc(1) || !ToReal(w[1], 0.0, static_cast<double>(kMaxFrames) / 60.0, s))
        return bad("seconds needs a number of seconds from 0 to " + std::to_string(kMaxFrames / 60));
      c.kind = K::Frames;
      c.count = std::llround(s * 60.0);
    } else if (cmd == "press") {
      if (!argc(1)) return bad("press needs one handler name");
      c.kind = K::Press;
      c.text = w[1];
    } else if (cmd == "tap" || cmd == "down" || cmd == "drag") {
      if (!argc(2) || !ToCoordinate(w[1], c.x) || !ToCoordinate(w[2], c.y))
        return bad(cmd + " needs X Y in canvas pixels, each from -" + kCoordinateBound + " to " + kCoordinateBound);
      c.kind = cmd == "tap" ? K::Tap : cmd == "down" ? K::Down : K::Drag;
    } else if (cmd == "up" || cmd == "back" || cmd == "kill" || cmd == "quit" || cmd == "background" ||
               cmd == "foreground") {
      if (!argc(0)) return bad(cmd + " takes no arguments");
      c.kind = cmd == "up"           ? K::Up
               : cmd == "back"       ? K::Back
               : cmd == "kill"       ? K::Kill
               : cmd == "quit"       ? K::Quit
               : cmd == "background" ? K::Background
                                     : K::Foreground;
    } else if (cmd == "screenshot" || cmd == "dump") {
      if (!argc(1)) return bad(cmd + " needs one path");
      c.kind = cmd == "screenshot" ? K::Screenshot : K::Dump;
      c.text = w[1];
    } else if (cmd == "autoplay") {
      if (!argc(1) || (w[1] != "on" && w[1] != "off")) return bad("autoplay needs on or off");
      c.kind = K::Autoplay;
      c.on = w[1] == "on";
    } else {
      return bad("unknown command \"" + cmd + "\"");
    }
    r.commands.push_back(std::move(c));
  }
  return r;
}

ScriptParse LoadScript(const std::filesystem::path& file) {
  FileRead read = ReadRegularFile(file, kMaxScriptBytes);
  if (!read.ok()) {
    ScriptParse r;
    r.status = Status::Failure("cannot read the script: it " + read.status.why());
    return r;
  }
  return ParseScript(read.text);
}

}  // namespace slant::cli
