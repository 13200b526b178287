// The frames a player sees stay the same while the drawing underneath is made faster:
// the consent screen, the menu, a run and the game-over card, played on the real
// executable with a fixed seed, compared with the frames kept in tests/cli/fixtures/frames.
//
// Tolerance: every channel of every pixel within 2 levels (blending done in another order
// may round differently), and nothing more. After a deliberate change to the game's looks,
// run this test with SLANT_UPDATE_FRAMES=1 to write the new frames over the kept ones.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/testing/PngRead.h"
#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kTolerance = 2;
const char* const kFrames[] = {"consent", "menu", "play", "over"};

// A fresh player: the consent screen, both boxes ticked, the menu, a run steered by the
// autoplay pilot for three seconds, then left alone until it hits the wall.
std::string Script(const fs::path& dir) {
  const auto shot = [&](const char* name) {
    return "screenshot " + (dir / (std::string(name) + ".png")).string() + "\n";
  };
  return "frames 3\n" + shot("consent") + "press agreeBtn1\npress agreeBtn2\nframes 40\n" + shot("menu") +
         "press GameStart\nframes 3\nautoplay on\nseconds 3\n" + shot("play") + "autoplay off\nseconds 8\n" +
         shot("over");
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Load(const fs::path& file) {
  SDL_Surface* raw = LoadPng(file);
  if (!raw) return {nullptr, SDL_FreeSurface};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return {s, SDL_FreeSurface};
}

// Empty when the two frames agree within the tolerance, else what differs.
std::string Compare(const SDL_Surface& want, const SDL_Surface& got) {
  if (want.w != got.w || want.h != got.h)
    return "size " + std::to_string(got.w) + "x" + std::to_string(got.h) + ", kept " + std::to_string(want.w) + "x" +
           std::to_string(want.h);
  long long off = 0;
  int worst = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < want.h; ++y) {
    const auto* a = static_cast<const Uint8*>(want.pixels) + y * want.pitch;
    const auto* b = static_cast<const Uint8*>(got.pixels) + y * got.pitch;
    for (int x = 0; x < want.w * 4; ++x) {
      const int d = std::abs(a[x] - b[x]);
      if (d <= kTolerance) continue;
      if (firstX < 0) firstX = x / 4, firstY = y;
      worst = std::max(worst, d);
      ++off;
    }
  }
  if (off == 0) return {};
  std::ostringstream m;
  m << off << " channels differ by more than " << kTolerance << " (worst " << worst << "), the first at pixel ("
    << firstX << ", " << firstY << ")";
  return m.str();
}

TEST(SlantFrames, ConsentMenuRunAndGameOverLookAsKept) {
  const auto dir = FreshDir("frames");
  const auto script = WriteFile(dir / "shots.txt", Script(dir));
  const auto r =
      RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--seed", "7", "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_NE(r.err.find("game over: yes"), std::string::npos) << r.err;

  const fs::path kept = fs::path(SLANT_SOURCE_DIR) / "tests/cli/fixtures/frames";
  const bool update = std::getenv("SLANT_UPDATE_FRAMES") != nullptr;
  for (const char* name : kFrames) {
    const fs::path shot = dir / (std::string(name) + ".png"), want = kept / (std::string(name) + ".png");
    if (update) {
      fs::copy_file(shot, want, fs::copy_options::overwrite_existing);
      continue;
    }
    const SurfacePtr a = Load(want), b = Load(shot);
    ASSERT_TRUE(a) << "kept frame " << want << ": " << SDL_GetError();
    ASSERT_TRUE(b) << "frame " << shot << ": " << SDL_GetError();
    EXPECT_EQ(Compare(*a, *b), "") << name << ": if the new look is meant, keep it with SLANT_UPDATE_FRAMES=1 "
                                   << "build/tests_cli --gtest_filter='SlantFrames.*'";
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace slant::testing
