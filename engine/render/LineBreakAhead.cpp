#include "engine/render/LineBreakAhead.h"

#include <algorithm>
#include <cctype>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/TextScript.h"

namespace slant {

namespace {

// A short text of the language whose breaking builds what that language's texts need
// (the same path through LineBreaks as a label of it: the phrase rules for kana and
// hangul, the dictionaries for ideographs and Thai).
const char* SampleFor(std::string_view language) {
  std::string primary(language.substr(0, std::min<std::size_t>(language.find_first_of("-_"), 8)));
  std::transform(primary.begin(), primary.end(), primary.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (primary == "ja") return "日本語の文章です";
  if (primary == "zh") return "中文的句子";
  if (primary == "ko") return "한국어 문장입니다";
  if (primary == "th") return "ภาษาไทยของเรา";
  return nullptr;
}

struct Ahead {
  std::mutex mutex;
  std::vector<std::string> started;
  std::vector<std::future<void>> running;  // waited for by their destructors at exit
};

Ahead& Preparations() {
  static Ahead ahead;
  return ahead;
}

}  // namespace

void PrepareLineBreaksAhead(std::string_view language) {
  const char* sample = SampleFor(language);
  if (!sample) return;
  Ahead& ahead = Preparations();
  std::lock_guard<std::mutex> lock(ahead.mutex);
  if (std::find(ahead.started.begin(), ahead.started.end(), sample) != ahead.started.end()) return;
  ahead.started.emplace_back(sample);
  try {
    ahead.running.push_back(std::async(std::launch::async, [sample] {
      std::vector<std::size_t> breaks;
      LineBreaks(sample, breaks);
    }));
  } catch (const std::system_error&) {
    // No thread to spare: the first text builds it, as without this.
  }
}

}  // namespace slant
