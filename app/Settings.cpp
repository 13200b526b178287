#include "app/Settings.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileRead.h"

namespace slant::app {
namespace {

struct Field {
  const char* key;
  std::string Settings::*member;
};

constexpr std::array<Field, 4> kFields = {{
    {"privacyPolicyUrl", &Settings::privacyPolicyUrl},
    {"termsOfServiceUrl", &Settings::termsOfServiceUrl},
    {"socialMediaUrl", &Settings::socialMediaUrl},
    {"adUnitId", &Settings::adUnitId},
}};

Settings& CurrentSlot() {
  static Settings current = Settings::BuiltIn();
  return current;
}

void Problem(const std::string& source, const std::string& what) {
  Debug::LogError("settings file \"" + source + "\": " + what);
}

// The whole text of a settings file, or nothing when it does not exist (`missingIsProblem`
// logs that), is not a regular file of at most kMaxSettingsBytes, or cannot be read (always
// logged). `source` names the file.
std::optional<std::string> Usable(FileRead read, const std::string& source, bool missingIsProblem) {
  if (read.ok() && read.text.size() > kMaxSettingsBytes) {
    Problem(source, "is larger than " + DescribeSize(kMaxSettingsBytes) + "; using the defaults");
    return std::nullopt;
  }
  if (read.ok()) return std::move(read.text);
  if (read.kind != FileRead::Kind::Missing)
    Problem(source, read.status.why() + "; using the defaults");
  else if (missingIsProblem)
    Problem(source, "not found; using the built-in settings");
  return std::nullopt;
}

// What a JSON value is, for a log line: "a number", "an empty text", ...
std::string Describe(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "true or false";
    case nlohmann::json::value_t::string:
      return v.get_ref<const std::string&>().empty() ? "an empty text" : "a text";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

}  // namespace

Settings Settings::BuiltIn() {
  Settings s;
  s.privacyPolicyUrl = "https://slant.example.com/privacy";
  s.termsOfServiceUrl = "https://slant.example.com/terms";
  s.socialMediaUrl = "https://social.example.com/slantgame";
  s.adUnitId = "slant-test-banner-top";
  return s;
}

const Settings& Settings::Current() { return CurrentSlot(); }
void Settings::SetCurrent(Settings settings) { CurrentSlot() = std::move(settings); }

namespace {

Settings ApplyDocument(Settings base, const nlohmann::json& doc, const std::string& source) {
  if (!doc.is_object()) {
    Problem(source, "must hold one JSON object, not " + Describe(doc) + "; using the defaults");
    return base;
  }
  for (const Field& f : kFields) {
    const auto it = doc.find(f.key);
    if (it == doc.end()) continue;  // not given here: the value below stays
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      Problem(source, std::string("\"") + f.key + "\" must be a non-empty text, not " + Describe(*it) +
                          "; using the default for it");
      continue;
    }
    base.*f.member = it->get<std::string>();
  }
  for (const auto& [key, value] : doc.items()) {
    bool known = false;
    for (const Field& f : kFields) known = known || key == f.key;
    if (!known) Problem(source, "unknown setting \"" + key + "\" is ignored");
  }
  return base;
}

}  // namespace

Settings ApplySettingsText(Settings base, const std::string& text, const std::string& source) {
  try {
    return ApplyDocument(base, nlohmann::json::parse(text), source);
  } catch (const nlohmann::json::exception& e) {
    // Every error of the JSON reader: a parse error, and also a number beyond a double's
    // range (a range error), which is well-formed JSON the reader cannot hold.
    Problem(source, std::string("is not valid JSON (") + e.what() + "); using the defaults");
    return base;
  }
}

Settings LoadSettings(const std::filesystem::path& dataDir, const ShippedFileReader& shipped,
                      const std::string& shippedName) {
  Settings settings = Settings::BuiltIn();
  if (auto text = Usable(shipped(kSettingsFileName), shippedName, /*missingIsProblem=*/true))
    settings = ApplySettingsText(std::move(settings), *text, shippedName);
  const auto player = dataDir / kSettingsFileName;
  if (auto text = Usable(ReadRegularFile(player, kMaxSettingsBytes), player.string(), /*missingIsProblem=*/false))
    settings = ApplySettingsText(std::move(settings), *text, player.string());
  return settings;
}

Settings LoadSettings(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir) {
  return LoadSettings(dataDir, FolderReader(resourceDir), (resourceDir / kSettingsFileName).string());
}

ShippedFileReader FolderReader(std::filesystem::path dir) {
  return [dir = std::move(dir)](const std::string& fileName) {
    return ReadRegularFile(dir / fileName, kMaxSettingsBytes);
  };
}

}  // namespace slant::app
