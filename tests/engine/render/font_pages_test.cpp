// A large font file's pages go from the game's memory after a text that read many of its
// glyphs, even in the first frame (which otherwise keeps them for the shared tables its
// texts read again and again); after a short text they stay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/FontFace.h"
#include "engine/render/FontLibrary.h"

namespace slant {
namespace {

// Pages of [data, data + size) mapped in this process (the present bit of each page's
// entry in /proc/self/pagemap).
std::size_t ResidentPages(const unsigned char* data, std::size_t size) {
  const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t resident = 0;
  for (std::uintptr_t p = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
       p < reinterpret_cast<std::uintptr_t>(data) + size; p += page) {
    std::uint64_t entry = 0;
    if (::pread(fd, &entry, sizeof entry, static_cast<off_t>(p / page * sizeof entry)) == sizeof entry && (entry >> 63))
      ++resident;
  }
  ::close(fd);
  return resident;
}

// Reads a byte from 64 pages spread over the file, as glyphs' outlines are.
void ReadSpread(const MappedFont& f) {
  volatile unsigned sum = 0;
  for (std::size_t i = 0; i < 64; ++i) sum = sum + f.data()[f.size() / 64 * i];
  (void)sum;
}

TEST(FontPages, GoAfterATextOfManyGlyphsAndStayAfterAShortOne) {
  FontLibrary fonts;
  const std::string file = fonts.FaceFile(Script::Han, false);
  std::string why;
  const std::shared_ptr<MappedFont> f = file.empty() ? nullptr : MappedFont::Map(file, why);
  if (!f || f->size() < (std::size_t{4} << 20)) GTEST_SKIP() << "no large CJK collection here";
  ReadSpread(*f);
  if (ResidentPages(f->data(), f->size()) == 0) GTEST_SKIP() << "this system does not report mapped pages";
  f->ReleaseAll();
  const struct {
    int glyphs;
    bool go;
  } cases[] = {{10, false}, {49, false}, {50, true}, {300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.glyphs) + " glyphs");
    ReadSpread(*f);
    f->Touch();
    for (int i = 0; i < c.glyphs; ++i) f->GlyphRead();
    ASSERT_GT(ResidentPages(f->data(), f->size()), 0u);
    f->ReleaseAfterManyGlyphs();
    EXPECT_EQ(ResidentPages(f->data(), f->size()) == 0, c.go);
    f->ReleaseAll();  // and the count starts again
  }
}

}  // namespace
}  // namespace slant
