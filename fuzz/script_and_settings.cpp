// Feeds arbitrary bytes to the two readers of text the player hands the executable: the
// script parser and the settings reader. Neither may crash, hang or throw; a script that
// parses holds only numbers within their bounds, a bad one names its line and keeps no
// command; the settings reader keeps or replaces each setting with a non-empty text; and
// no log line the settings write carries a raw control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Settings.h"
#include "cli/Options.h"
#include "cli/Script.h"
#include "engine/core/Debug.h"

namespace {

void CheckScript(const std::string& text) {
  const slant::cli::ScriptParse r = slant::cli::ParseScript(text);
  if (!r.status.ok()) {
    if (r.status.why().rfind("line ", 0) != 0 || !r.commands.empty()) std::abort();
    return;
  }
  int lastLine = 0;
  for (const slant::cli::ScriptCommand& c : r.commands) {
    if (c.line <= lastLine) std::abort();
    lastLine = c.line;
    if (c.count < 0 || c.count > slant::cli::kMaxFrames) std::abort();
    if (!(c.x >= -slant::cli::kMaxCanvasCoordinate && c.x <= slant::cli::kMaxCanvasCoordinate)) std::abort();
    if (!(c.y >= -slant::cli::kMaxCanvasCoordinate && c.y <= slant::cli::kMaxCanvasCoordinate)) std::abort();
  }
}

void CheckSettings(const std::string& text) {
  slant::Debug::SetSink([](slant::LogLevel, std::string_view line) {
    for (const char ch : line) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x20 || c == 0x7F) std::abort();  // a control character reached the log raw
    }
  });
  const slant::app::Settings base = slant::app::Settings::BuiltIn();
  const slant::app::Settings s = slant::app::ApplySettingsText(base, text, "fuzz/settings.json");
  for (const std::string* v : {&s.privacyPolicyUrl, &s.termsOfServiceUrl, &s.socialMediaUrl, &s.adUnitId})
    if (v->empty()) std::abort();
  slant::Debug::SetSink({});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckScript(text);
  CheckSettings(text);
  return 0;
}
