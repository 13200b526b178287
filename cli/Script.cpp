#include "cli/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace slant::cli {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool ToFloat(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ToCount(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

}  // namespace

ScriptParse ParseScript(const std::string& text) {
  ScriptParse r;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    const auto w = Words(raw);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    const std::string& cmd = w[0];
    auto bad = [&](const std::string& why) {
      r.error = "line " + std::to_string(lineNo) + ": " + why;
      r.commands.clear();
      return r;
    };
    auto argc = [&](std::size_t n) { return w.size() == n + 1; };
    using K = ScriptCommand::Kind;
    if (cmd == "frames") {
      if (!argc(1) || !ToCount(w[1], c.count)) return bad("frames needs a whole number of frames");
      c.kind = K::Frames;
    } else if (cmd == "seconds") {
      float s = 0;
      if (!argc(1) || !ToFloat(w[1], s) || s < 0) return bad("seconds needs a non-negative number of seconds");
      c.kind = K::Frames;
      c.count = std::llround(static_cast<double>(s) * 60.0);
    } else if (cmd == "press") {
      if (!argc(1)) return bad("press needs one handler name");
      c.kind = K::Press;
      c.text = w[1];
    } else if (cmd == "tap" || cmd == "down" || cmd == "drag") {
      if (!argc(2) || !ToFloat(w[1], c.x) || !ToFloat(w[2], c.y)) return bad(cmd + " needs X Y in canvas pixels");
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
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ScriptParse r;
    r.error = "cannot read the script";
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseScript(ss.str());
}

}  // namespace slant::cli
