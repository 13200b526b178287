/*
 * Keeps answered font lookups in a list in memory and mirrors it in a tab-separated text file.
 * Load checks the header and the stamp, compares each entry's font with the file on disk, and
 * takes the entries over only once the closing line is reached. Find searches that list; Remember
 * adds or replaces an entry and has Save write the whole list again. Load comes first, since it
 * sets the path the others write to.
 */
#include "engine/render/FontChoice.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/FileRead.h"

namespace slant {

namespace {

constexpr std::string_view kHeader = "slant-font-choices 1";

// What fontconfig's answers depend on besides the installed files: its release and the
// variables that point it at another configuration. A file written under other ones is
// not believed.
std::string Stamp() {
  std::string s = "fontconfig " + std::to_string(FcGetVersion());
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    const char* v = std::getenv(name);
    s += ' ';
    s += name;
    s += '=';
    // An unset variable and an empty one give the same stamp.
    s += v ? v : "";
  }
  return s;
}

// Tabs separate fields and newlines separate entries, so text holding either would be read back as
// different fields. Remember and Save refuse such text, as nothing is escaped.
bool Plain(std::string_view text) { return text.find_first_of("\t\r\n") == std::string_view::npos; }

// The size and modification time of the regular file at `path`.
bool FileState(const std::string& path, std::uintmax_t& bytes, std::int64_t& modified) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  bytes = static_cast<std::uintmax_t>(st.st_size);
  // Seconds and nanoseconds are joined in one number: 2 s and 5 ns become 2000000005. Load
  // compares it for equality only, so a font replaced by an older one counts as changed too.
  modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

template <typename T>
bool Number(std::string_view text, T& value, T min, T max) {
  // The whole text must be the number: "12x" and an empty field fail. `value` may already be
  // overwritten when the range check fails, so callers drop it on false.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

// The next line of `text` from `at` (without its newline); false at the end.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  const std::size_t nl = text.find('\n', at);
  const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
  line = text.substr(at, end - at);
  at = nl == std::string_view::npos ? text.size() : nl + 1;
  return true;
}

// Empty fields are kept, so the count is always one more than the tabs: "a", two tabs and "b" give
// three fields. Load relies on this to insist on exactly six. The views point into `line`.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

}  // namespace

std::string FontChoices::FamilyKey(std::string_view family, std::string_view lang, bool bold) {
  return "family " + std::string(family) + "|" + std::string(lang) + (bold ? "|bold" : "|regular");
}

std::string FontChoices::CharKey(char32_t c, bool bold) {
  char hex[16];
  // Padded to at least four digits, with longer codes written in full: U+0041, U+1F600.
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
  return std::string("char ") + hex + (bold ? "|bold" : "|regular");
}

bool FontChoices::Load(const std::filesystem::path& file) {
  // Set before anything can fail, so that after a missing or rejected file Remember still knows
  // where to write a new one.
  file_ = file;
  choices_.clear();
  const std::string named = "text: the font choices file " + EscapeForLog(file.string());
  const FileRead read = ReadRegularFile(file, kMaxBytes);
  if (!read.ok()) {
    // No file is a first start; anything else is said.
    if (read.kind != FileRead::Kind::Missing)
      Debug::Log(named + " " +
                 (read.kind == FileRead::Kind::NotRegular ? std::string("is not a regular file") : read.status.why()) +
                 "; fonts are looked up again");
    return false;
  }
  const std::string_view all = read.text;
  std::size_t at = 0;
  std::string_view line;
  const std::string stamp = Stamp();
  if (!NextLine(all, at, line) || line != kHeader) {
    Debug::Log(named + " is not one; fonts are looked up again");
    return false;
  }
  if (!NextLine(all, at, line) || line != "stamp\t" + stamp) {
    Debug::Log(named + " was written under another font configuration; fonts are looked up again");
    return false;
  }
  std::vector<Entry> kept;
  bool ended = false, changed = false;
  while (NextLine(all, at, line)) {
    if (line == "end") {
      ended = true;
      break;
    }
    const std::vector<std::string_view> f = Fields(line);
    Entry e;
    // The fields stand in the order Save writes them: key, face index, weight, size, modification
    // time, path. One bad entry, or one more after kMaxChoices are kept, ends the loop without
    // `ended`, which rejects the whole file.
    if (f.size() != 6 || f[0].empty() || f[5].empty() || f[5].front() != '/' ||
        !Number(f[1], e.choice.index, 0, 0xFFFF) || !Number(f[2], e.choice.weight, 0, 1000) ||
        !Number<std::uintmax_t>(f[3], e.bytes, 1, std::uintmax_t{1} << 40) ||
        !Number(f[4], e.modified, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()) ||
        kept.size() >= kMaxChoices) {
      ended = false;
      break;
    }
    e.key = f[0];
    e.choice.file = f[5];
    std::uintmax_t bytes = 0;
    std::int64_t modified = 0;
    if (!FileState(e.choice.file, bytes, modified) || bytes != e.bytes || modified != e.modified) {
      Debug::Log("text: the font " + EscapeForLog(e.choice.file) + " chosen at an earlier start is gone or changed; " +
                 "it is looked up again");
      // Only this entry is dropped and the others stay usable, but Load then returns false because
      // its lookup has to be made again.
      changed = true;
      continue;
    }
    kept.push_back(std::move(e));
  }
  // A file cut short lacks the "end" line, and text after that line leaves `at` short of the size.
  // Either way choices_ stays empty, as the entries read so far are only in `kept`.
  if (!ended || at != all.size()) {
    Debug::Log(named + " is malformed; fonts are looked up again");
    return false;
  }
  choices_ = std::move(kept);
  return !changed && !choices_.empty();
}

std::optional<FontChoice> FontChoices::Find(std::string_view key) const {
  for (const Entry& e : choices_)
    if (e.key == key) return e.choice;
  return std::nullopt;
}

void FontChoices::Remember(std::string_view key, const FontChoice& choice) {
  if (file_.empty() || !Plain(key) || key.empty() || !Plain(choice.file) || choice.file.empty() ||
      choice.file.front() != '/')
    return;
  Entry e{std::string(key), choice};
  // The size and time are taken now, as the state the next Load compares with. A font that is not
  // a regular file at this moment is not kept.
  if (!FileState(choice.file, e.bytes, e.modified)) return;
  bool found = false;
  for (Entry& old : choices_)
    if (old.key == e.key) {
      // The same answer for an unchanged font returns here, so repeated lookups cause no writes.
      if (old.choice.file == choice.file && old.choice.index == choice.index && old.choice.weight == choice.weight &&
          old.bytes == e.bytes && old.modified == e.modified)
        return;
      old = e;
      found = true;
    }
  if (!found) {
    if (choices_.size() >= kMaxChoices) return;
    choices_.push_back(std::move(e));
  }
  // After a failed write the choice still serves Find in this run, and the next change tries to
  // save again; saveFailed_ only silences further log lines.
  if (!Save() && !saveFailed_) {
    saveFailed_ = true;
    Debug::Log("text: the font choices could not be written to " + EscapeForLog(file_.string()) +
               "; fonts are looked up at every start");
  }
}

bool FontChoices::Save() {
  const std::string stamp = Stamp();
  // The stamp carries environment values, which may hold a tab or newline; the stamp line could
  // then not be matched by Load, so nothing is written.
  if (!Plain(stamp)) return false;
  std::string text(kHeader);
  text += "\nstamp\t" + stamp + "\n";
  for (const Entry& e : choices_)
    text += e.key + "\t" + std::to_string(e.choice.index) + "\t" + std::to_string(e.choice.weight) + "\t" +
            std::to_string(e.bytes) + "\t" + std::to_string(e.modified) + "\t" + e.choice.file + "\n";
  text += "end\n";
  // A whole file under a temporary name, renamed over the old one: a reader meets the old
  // file or the new one. Not flushed to disk: a file lost in a crash is looked up again.
  AtomicWrite how;
  how.durable = false;
  return WriteFileAtomically(file_, text, how).ok();
}

}  // namespace slant
