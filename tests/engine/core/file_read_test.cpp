// Reading a file from outside: only a regular file within its bound is read, whole; every
// other thing at the path is refused at once, without blocking or reading without end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/testing/Unprivileged.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace slant {
namespace {

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("slant-fileread-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  fs::path dir;
};

TEST_F(FileReadTest, ARegularFileWithinItsBoundIsReadWhole) {
  const std::string text = "frames 3\n\0binary\xff\n"s;
  const FileRead r = ReadRegularFile(Write("a.txt", text), 64);
  ASSERT_TRUE(r.ok()) << r.status.why();
  EXPECT_EQ(r.text, text);
  EXPECT_TRUE(r.status.ok());

  const FileRead empty = ReadRegularFile(Write("empty.txt", ""), 64);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.text, "");

  const FileRead exact = ReadRegularFile(Write("exact.txt", std::string(64, 'x')), 64);
  ASSERT_TRUE(exact.ok()) << exact.status.why();
  EXPECT_EQ(exact.text.size(), 64u);

  // A link the player made to a regular file is read through.
  fs::create_symlink(dir / "a.txt", dir / "link.txt");
  const FileRead linked = ReadRegularFile(dir / "link.txt", 64);
  ASSERT_TRUE(linked.ok()) << linked.status.why();
  EXPECT_EQ(linked.text, text);
}

TEST_F(FileReadTest, AMissingFileIsMissing) {
  const FileRead r = ReadRegularFile(dir / "none.txt", 64);
  EXPECT_EQ(r.kind, FileRead::Kind::Missing);
  EXPECT_TRUE(r.text.empty());
}

TEST_F(FileReadTest, OneByteOverTheBoundIsTooLarge) {
  const FileRead r = ReadRegularFile(Write("big.txt", std::string(65, 'x')), 64);
  EXPECT_EQ(r.kind, FileRead::Kind::TooLarge);
  EXPECT_NE(r.status.why().find("larger than 64 bytes"), std::string::npos) << r.status.why();
  EXPECT_TRUE(r.text.empty());
  EXPECT_EQ(ReadRegularFile(Write("mib.txt", std::string(kMiB + 1, 'x')), kMiB).status.why(), "is larger than 1 MiB");
}

// Everything at the path that is not a regular file is refused at once: a FIFO without a
// writer would block an ordinary open for ever, /dev/zero would read until memory is gone.
TEST_F(FileReadTest, SpecialFilesAreRefusedWithoutBlocking) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  fs::create_symlink("/dev/zero", dir / "zero-link");
  fs::create_symlink(dir / "loop-b", dir / "loop-a");
  fs::create_symlink(dir / "loop-a", dir / "loop-b");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = (dir / "socket").string();
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const struct {
    fs::path path;
    const char* problem;
  } cases[] = {
      {dir / "fifo", "is a FIFO, not a file"},
      {"/dev/zero", "is a character device, not a file"},
      {dir / "zero-link", "is a character device, not a file"},
      {dir / "folder", "is a folder, not a file"},
      {dir / "dangling", "is a link that leads nowhere, not a file"},
      {dir / "loop-a", "is a link that leads round in a loop, not a file"},
      {dir / "socket", "is a socket, not a file"},
  };
  for (const auto& c : cases) {
    const FileRead r = ReadRegularFile(c.path, kMiB);
    EXPECT_EQ(r.kind, FileRead::Kind::NotRegular) << c.path;
    EXPECT_EQ(r.status.why(), c.problem) << c.path;
    EXPECT_TRUE(r.text.empty());
  }
  ::close(sock);
}

// Without read permission the file is there but cannot be read: a failure of its own, not
// a missing file. Run without root's powers, so it holds in CI too.
TEST_F(FileReadTest, AFileWithoutReadPermissionIsAFailedRead) {
  const fs::path file = Write("locked.txt", "secret");
  ::chmod(file.c_str(), 0);
  const int status = testing::RunUnprivileged([&] {
    const FileRead r = ReadRegularFile(file, 64);
    if (r.kind != FileRead::Kind::Failed) return 1;
    if (r.error != EACCES) return 2;
    if (r.status.why() != "cannot be read (Permission denied)") return 3;
    return r.text.empty() ? 0 : 4;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace slant
