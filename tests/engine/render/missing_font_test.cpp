// With no fonts installed at all, texts are skipped and the reason is logged once per
// script, never a crash. Runs in a fresh child process, since fontconfig reads its setup
// once per process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/SdlRenderer.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

int DrawWithoutFonts(const std::filesystem::path& conf) {
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  LogCapture log;
  auto r = SdlRenderer::CreateOffscreen(200, 100);
  if (!r) return 10;
  TextDraw t;
  t.box = {0, 0, 200, 100};
  for (int frame = 0; frame < 3; ++frame) {
    r->Clear({0, 0, 0, 255});
    for (const char* text : {"Score", "점수", "Score again"}) {
      t.text = text;
      r->DrawText(t);
      if (r->MeasureText(t).x != 0) return 11;
    }
    r->Present();
  }
  if (r->ReadPixel(10, 10) != Color{0, 0, 0, 255}) return 12;
  // One line for the Latin face, one for the Korean face.
  const auto errors = log.Texts(LogLevel::Error);
  if (errors.size() != 2) return 13;
  if (errors[0].find("no font found for Latin") == std::string::npos) return 14;
  if (errors[1].find("no font found for Hangul") == std::string::npos) return 15;
  return 0;
}

TEST(MissingFonts, TextIsSkippedAndLoggedOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto conf = std::filesystem::temp_directory_path() / ("slant-nofonts-" + std::to_string(::getpid()) + ".conf");
  EXPECT_EXIT(std::exit(DrawWithoutFonts(conf)), ::testing::ExitedWithCode(0), "");
  std::filesystem::remove(conf);
}

}  // namespace
}  // namespace slant
