// Lines broken while ICU's rules and dictionaries are being built ahead on another thread
// break exactly as without it. (Each test runs in a process of its own, so nothing was
// built before it.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/LineBreakAhead.h"
#include "engine/render/TextScript.h"

namespace slant {
namespace {

std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::size_t> breaks;
  LineBreaks(text, breaks);
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t b : breaks) {
    out.push_back(text.substr(from, b - from));
    from = b;
  }
  return out;
}

TEST(LineBreakAhead, LinesBreakTheSameWhileThePreparationRuns) {
  for (const char* language : {"ja", "zh-rCN", "zh-rTW", "ko", "th", "TH_th", "en", "ar", "", "ja"})
    PrepareLineBreaksAhead(language);
  EXPECT_EQ(Pieces("ゲームを始める。"), (std::vector<std::string>{"ゲームを", "始める。"}));
  EXPECT_EQ(Pieces("ภาษาไทยง่ายนิดเดียว"), (std::vector<std::string>{"ภาษา", "ไทย", "ง่าย", "นิด", "เดียว"}));
  EXPECT_EQ(Pieces("최고 점수를 얻으세요"), (std::vector<std::string>{"최고 ", "점수를 ", "얻으세요"}));
  EXPECT_EQ(Pieces("开始游戏"), (std::vector<std::string>{"开", "始", "游", "戏"}));
  EXPECT_EQ(Pieces("Tap to play"), (std::vector<std::string>{"Tap ", "to ", "play"}));
}

}  // namespace
}  // namespace slant
