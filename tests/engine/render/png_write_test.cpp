// Screenshots written with libpng: the bytes of the frame go into the file unchanged,
// alpha included, and a file that cannot be written says why and leaves nothing behind.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PngWrite.h"
#include "engine/testing/PngRead.h"

namespace slant {
namespace {

namespace fs = std::filesystem;

class PngWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("slant-png-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PngWriteTest, EveryByteOfEveryPixelComesBackAsWritten) {
  // 5 × 3 pixels in rows 24 bytes apart (4 bytes of padding a row that must not leak in),
  // every pixel different, alpha from fully clear to opaque.
  constexpr int kW = 5, kH = 3, kPitch = kW * 4 + 4;
  std::vector<std::uint8_t> bgra(kPitch * kH, 0xEE);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &bgra[static_cast<std::size_t>(y * kPitch + x * 4)];
      const int i = y * kW + x;
      p[0] = static_cast<std::uint8_t>(10 + i);   // blue
      p[1] = static_cast<std::uint8_t>(100 + i);  // green
      p[2] = static_cast<std::uint8_t>(200 + i);  // red
      p[3] = static_cast<std::uint8_t>(i * 18);   // alpha: 0 to 252
    }
  const fs::path file = dir / "small.png";
  ASSERT_TRUE(WritePngBgra(file, bgra.data(), kW, kH, kPitch).ok());
  SDL_Surface* png = LoadPng(file);
  ASSERT_NE(png, nullptr) << SDL_GetError();
  ASSERT_EQ(png->w, kW);
  ASSERT_EQ(png->h, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const auto* rgba = static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch + x * 4;
      const int i = y * kW + x;
      EXPECT_EQ(rgba[0], 200 + i) << x << "," << y;
      EXPECT_EQ(rgba[1], 100 + i) << x << "," << y;
      EXPECT_EQ(rgba[2], 10 + i) << x << "," << y;
      EXPECT_EQ(rgba[3], i * 18) << x << "," << y;
    }
  SDL_FreeSurface(png);
}

TEST_F(PngWriteTest, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
  const std::vector<std::uint8_t> pixels(4 * 4 * 4, 0x80);
  struct Case {
    const char* what;
    fs::path file;
    int w, h, pitch;
  };
  const Case cases[] = {
      {"a folder that is not there", dir / "missing" / "shot.png", 4, 4, 16},
      {"a folder in the file's place", dir, 4, 4, 16},
      {"no pixels", dir / "empty.png", 0, 4, 16},
      {"rows shorter than the width", dir / "short.png", 4, 4, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Status written = WritePngBgra(c.file, pixels.data(), c.w, c.h, c.pitch);
    EXPECT_FALSE(written.ok());
    EXPECT_NE(written.why(), "");
  }
  EXPECT_TRUE(fs::is_empty(dir)) << "nothing is left behind";
}

}  // namespace
}  // namespace slant
