#pragma once
// Small localisation tables for the menu and stage text tests, written into a resource
// folder of their own for the length of a test. A cell holds its column key and its row
// number ("fr 57"), so a test sees exactly which cell a label was set from, and no test
// depends on the shipped translations.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Resources.h"
#include "localisation/Languages.h"

namespace slant::testing {

// The text a fixture table holds under `key` in row `row`.
inline std::string Cell(std::string_view key, int row) { return std::string(key) + " " + std::to_string(row); }

struct FixtureTable {
  explicit FixtureTable(int rowCount) : rows(rowCount) {}
  // Writes `text` into the cell of `row` under `key` instead of Cell(key, row).
  FixtureTable& With(int row, std::string key, std::string text) {
    replaced[{row, std::move(key)}] = std::move(text);
    return *this;
  }
  // Cuts `row` short after `fields` fields: the row lacks every later column's key.
  FixtureTable& Short(int row, int fields) {
    shortRows[row] = fields;
    return *this;
  }

  int rows;
  std::map<std::pair<int, std::string>, std::string> replaced;
  std::map<int, int> shortRows;

  std::string Text() const {
    std::string text;
    for (const LanguageEntry& l : kLanguages) text += (l.index > 1 ? "," : "") + std::string(l.columnKey);
    text += "\n";
    for (int r = 0; r < rows; ++r) {
      const auto cut = shortRows.find(r);
      const int fields = cut == shortRows.end() ? kLanguageCount : cut->second;
      for (int j = 0; j < fields; ++j) {
        const std::string key(kLanguages[static_cast<std::size_t>(j)].columnKey);
        const auto it = replaced.find({r, key});
        text += (j > 0 ? "," : "") + (it == replaced.end() ? Cell(key, r) : it->second);
      }
      text += "\n";
    }
    return text;
  }
};

// A resource folder of the test's own, set as the game's resource folder while it lives.
class FixtureResources {
 public:
  FixtureResources() : saved_(Resources::Root()) {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("slant-local-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Resources::SetRoot(dir_);
  }
  ~FixtureResources() {
    Resources::SetRoot(saved_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FixtureResources(const FixtureResources&) = delete;
  FixtureResources& operator=(const FixtureResources&) = delete;

  void Write(const std::string& name, const FixtureTable& table) const {
    std::ofstream(dir_ / (name + ".csv"), std::ios::binary) << table.Text();
  }
  void Remove(const std::string& name) const { std::filesystem::remove(dir_ / (name + ".csv")); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path saved_, dir_;
};

}  // namespace slant::testing
