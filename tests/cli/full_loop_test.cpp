// The whole loop on the real executable: a fresh player ticks both consent boxes, the
// menu shows 0 and 0, a game is played until the runner hits something, the menu then
// shows the last and the best score, and the app is left through the exit confirmation.
// The sound switch is one switch across the menu and the play scene, and without the
// network the game is the same apart from the missing banner.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/PngRead.h"
#include "tests/cli/RunSlant.h"

namespace slant::testing {
namespace {

namespace fs = std::filesystem;

// The consent screen on a fresh data folder: both boxes, then the menu's first frames.
constexpr const char* kConsent =
    "frames 2\n"
    "press agreeBtn1\n"
    "press agreeBtn2\n"
    "frames 3\n";

// The rest of the loop, from the menu. A press fails the run when its button is not shown,
// so pressing SoundOnButton in the pause panel proves the play scene found the switch off,
// and pressing SoundOffButton back in the menu proves the menu found it on again.
//
// Two games, so that the last score and the best differ: the first steered by the
// autoplay pilot for a while, the second straight into a wall (a pause clears the
// runner's direction, so it turns once after the pause). Each wait is a generous bound on
// when the hit comes: "press ReStartButton" and "press MainScnen" need the game-over panel.
std::string Loop() {
  return std::string(kConsent) +
         "press SoundOffButton\n"
         "press GameStart\n"
         "frames 3\n"
         "autoplay on\n"
         "seconds 5\n"
         "autoplay off\n"
         "seconds 6\n"
         "press ReStartButton\n"
         "frames 3\n"
         "press StopPannel\n"
         "press SoundOnButton\n"
         "press SopPannelExit\n"
         "press OnMouseButtonRight\n"
         "seconds 6\n"
         "press MainScnen\n"
         "frames 40\n"
         "press SoundOffButton\n"
         "press SoundOnButton\n"
         "press ExitButton\n"
         "press EscapebuttonYes\n"
         "# never reached once the app has quit; it would leave the menu otherwise\n"
         "press GameStart\n"
         "frames 5\n";
}

// A short visit: the menu, then a few seconds of play, with a screenshot of each.
std::string Visit(const fs::path& dir) {
  return std::string(kConsent) + "frames 40\nscreenshot " + (dir / "menu.png").string() +
         "\npress GameStart\nframes 3\nautoplay on\nseconds 3\nscreenshot " + (dir / "play.png").string() + "\n";
}

// "last score 27, best 27, sound on" from the run's summary line, or "" when it ended
// elsewhere than in the menu.
std::string MenuSummary(const SlantRun& r) {
  const std::string marker = "ending in MainScene: ";
  const auto at = r.err.find(marker);
  if (at == std::string::npos) return "";
  const auto from = at + marker.size();
  return r.err.substr(from, r.err.find_first_of(";\n", from) - from);
}

std::vector<std::string> SoundLines(const SlantRun& r) {
  std::vector<std::string> out;
  for (const auto& l : r.InfoLines())
    if (l.rfind("Sound : ", 0) == 0) out.push_back(l);
  return out;
}

// The value of `key` in --print-prefs output (one "key=value" line each), or -1.
int Pref(const SlantRun& r, const std::string& key) {
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return std::stoi(line.substr(key.size() + 1));
  return -1;
}

TEST(SlantFullLoop, AFreshMenuShowsZeroAndZero) {
  const auto dir = FreshDir("loop-first-menu");
  const auto script = WriteFile(dir / "consent.txt", kConsent);
  const auto r = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--script", script.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(MenuSummary(r), "last score 0, best 0, sound on") << r.err;
  EXPECT_TRUE(r.ErrorLines().empty()) << r.err;
  fs::remove_all(dir);
}

TEST(SlantFullLoop, ConsentMenuGameMenuAndQuit) {
  const auto dir = FreshDir("loop");
  const auto script = WriteFile(dir / "loop.txt", Loop());
  const auto r = RunSlant({"--headless", "--seed", "7", "--data-dir", (dir / "data").string(), "--script",
                           script.string(), "--print-prefs"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.ErrorLines().empty()) << r.err;

  // The consent lines, in order, before anything of the menu.
  const auto info = r.InfoLines();
  const auto consent = std::find(info.begin(), info.end(), "동의완료 다음 씬 넘어가기");
  ASSERT_NE(consent, info.end()) << r.err;
  ASSERT_NE(consent + 1, info.end());
  EXPECT_EQ(*(consent + 1), "동의가 저장되었습니다");

  // One switch: off in the menu, found off by both games, on again in the pause panel,
  // found on by the menu on the way back.
  EXPECT_EQ(SoundLines(r), (std::vector<std::string>{
                               "Sound : 1",  // the menu's start, nothing stored yet
                               "Sound : 0",  // switched off in the menu
                               "Sound : 0",  // the first game's start
                               "Sound : 0",  // the second game's start
                               "Sound : 1",  // switched on in the pause panel
                               "Sound : 1",  // the menu's start again
                               "Sound : 0",  // off ...
                               "Sound : 1",  // ... and on in the menu
                           }));

  // The last game's result and the best one on the menu, and stored for the next start.
  // Ending in the menu also shows that the app quit through the confirmation: the
  // script's last press would have started another game.
  const int last = Pref(r, "score");
  const int best = Pref(r, "bestscore");
  ASSERT_GE(last, 1) << r.out;
  ASSERT_GT(best, last) << "the piloted first game outlasts the second: " << r.out;
  const std::string shown = "last score " + std::to_string(last) + ", best " + std::to_string(best) + ", sound on";
  EXPECT_EQ(MenuSummary(r), shown) << r.err;
  EXPECT_EQ(Pref(r, "AgreeSceneCheck"), 1);
  EXPECT_EQ(Pref(r, "SoundCheck"), 1);

  const auto again = RunSlant({"--headless", "--data-dir", (dir / "data").string(), "--frames", "3"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(MenuSummary(again), shown) << "the next start passes the consent and shows the stored scores: "
                                       << again.err;
  fs::remove_all(dir);
}

// Pixels of a PNG as 32-bit RGBA rows.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
};

Picture Load(const fs::path& file) {
  Picture p;
  SDL_Surface* raw = LoadPng(file);
  if (!raw) return p;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return p;
  p.w = s->w;
  p.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    p.px.insert(p.px.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return p;
}

// Rows [from, to) of the canvas (1080 x 1920 reference pixels) scaled to the picture.
int DifferingPixels(const Picture& a, const Picture& b, float fromCanvasY, float toCanvasY) {
  const float scale = static_cast<float>(a.h) / 1920.0f;
  int n = 0;
  for (int y = static_cast<int>(fromCanvasY * scale); y < static_cast<int>(toCanvasY * scale) && y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

TEST(SlantFullLoop, WithoutTheNetworkTheGameIsTheSameApartFromTheBanner) {
  const auto withNet = FreshDir("visit-net");
  const auto without = FreshDir("visit-no-net");
  const auto a = RunSlant({"--headless", "--seed", "11", "--data-dir", (withNet / "data").string(), "--script",
                           WriteFile(withNet / "visit.txt", Visit(withNet)).string(), "--print-prefs"});
  const auto b = RunSlant({"--headless", "--seed", "11", "--no-network", "--data-dir", (without / "data").string(),
                           "--script", WriteFile(without / "visit.txt", Visit(without)).string(), "--print-prefs"});
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out) << "the same stored preferences";
  EXPECT_EQ(a.InfoLines(), b.InfoLines());
  EXPECT_TRUE(b.ErrorLines().empty()) << "a failed advert load is silent: " << b.err;

  // Below the banner band both runs drew the same pixels; across the top only one has it.
  for (const char* shot : {"menu.png", "play.png"}) {
    const Picture pa = Load(withNet / shot);
    const Picture pb = Load(without / shot);
    ASSERT_GT(pa.w, 0) << shot << ": " << SDL_GetError();
    ASSERT_EQ(pa.w, pb.w);
    ASSERT_EQ(pa.h, pb.h);
    EXPECT_EQ(DifferingPixels(pa, pb, 200, 1920), 0) << shot;
    EXPECT_GT(DifferingPixels(pa, pb, 0, 192), pa.w * 100) << shot << ": the banner band should differ";
  }
  fs::remove_all(withNet);
  fs::remove_all(without);
}

}  // namespace
}  // namespace slant::testing
