// The faces chosen at an earlier start are believed only while their files are as they
// were and the choices file is whole and written under the same font configuration;
// anything else is logged and the lookups go to fontconfig again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <hb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/FontChoice.h"
#include "engine/render/FontLibrary.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path dir;
  Folder() {
    dir = fs::temp_directory_path() / ("slant-font-choice-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Folder() { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Font files as FontChoices sees them: any regular file will do.
TEST(FontChoices, KeptChoicesAreFoundAtTheNextStart) {
  Folder f;
  const std::string a = f.Write("a.ttf", "face a").string(), b = f.Write("b.ttc", "faces b").string();
  const fs::path file = f.dir / "font-choices.txt";
  {
    LogCapture log;
    FontChoices first;
    EXPECT_FALSE(first.Load(file));  // a first start: no file, nothing to say
    EXPECT_TRUE(log.lines.empty());
    first.Remember(FontChoices::FamilyKey("Noto Sans", "en", false), {a, 0, 80});
    first.Remember(FontChoices::CharKey(0x4E2D, true), {b, 3, 200});
    first.Remember(FontChoices::FamilyKey("Noto Sans", "en", false), {a, 0, 80});  // unchanged
    EXPECT_EQ(first.size(), 2u);
  }
  FontChoices next;
  EXPECT_TRUE(next.Load(file));
  const auto latin = next.Find(FontChoices::FamilyKey("Noto Sans", "en", false));
  ASSERT_TRUE(latin);
  EXPECT_EQ(latin->file, a);
  EXPECT_EQ(latin->index, 0);
  EXPECT_EQ(latin->weight, 80);
  const auto han = next.Find(FontChoices::CharKey(0x4E2D, true));
  ASSERT_TRUE(han);
  EXPECT_EQ(han->file, b);
  EXPECT_EQ(han->index, 3);
  EXPECT_EQ(han->weight, 200);
  EXPECT_FALSE(next.Find(FontChoices::CharKey(0x4E2D, false)));  // the weights are kept apart
  EXPECT_FALSE(next.Find(FontChoices::FamilyKey("Noto Sans", "en", true)));
  for (const auto& entry : fs::directory_iterator(f.dir))  // no temporary file is left
    EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
}

TEST(FontChoices, AChoiceWhoseFileChangedOrWentIsLookedUpAgain) {
  Folder f;
  const fs::path file = f.dir / "font-choices.txt";
  const std::string same = f.Write("same.ttf", "same").string(), grown = f.Write("grown.ttf", "grown").string(),
                    touched = f.Write("touched.ttf", "touch").string(), gone = f.Write("gone.ttf", "gone").string();
  {
    FontChoices first;
    first.Load(file);
    for (const std::string& font : {same, grown, touched, gone}) first.Remember(font, {font, 0, 80});
  }
  f.Write("grown.ttf", "grown longer");
  timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, touched.c_str(), times, 0), 0);
  fs::remove(gone);

  LogCapture log;
  FontChoices next;
  EXPECT_FALSE(next.Load(file));  // fontconfig will be wanted
  EXPECT_TRUE(next.Find(same));
  for (const std::string& font : {grown, touched, gone}) {
    EXPECT_FALSE(next.Find(font)) << font;
    int said = 0;
    for (const std::string& line : log.Texts())
      if (line.find(font) != std::string::npos && line.find("gone or changed") != std::string::npos) ++said;
    EXPECT_EQ(said, 1) << font;
  }
  // Looked up again, the new answer is kept.
  next.Remember(grown, {grown, 0, 80});
  FontChoices third;
  third.Load(file);
  EXPECT_TRUE(third.Find(grown));
  EXPECT_TRUE(third.Find(same));
}

TEST(FontChoices, AFileThatIsNotAWholeChoicesFileIsNotBelieved) {
  Folder f;
  const std::string font = f.Write("font.ttf", "font").string();
  const fs::path file = f.dir / "font-choices.txt";
  {
    FontChoices good;
    good.Load(file);
    good.Remember("k", {font, 0, 80});
  }
  const std::string whole = f.Read("font-choices.txt");
  const std::string header = whole.substr(0, whole.find('\n') + 1);
  const std::string rest = whole.substr(header.size());
  const std::string stamp = rest.substr(0, rest.find('\n') + 1);
  const std::string body = rest.substr(stamp.size());  // the choice and "end"
  const std::string line = body.substr(0, body.find('\n') + 1);
  struct Case {
    const char* what;
    std::string text;
    const char* said;
  };
  const auto with = [&](std::string from, const std::string& a, const std::string& b) {
    from.replace(from.find(a), a.size(), b);
    return header + stamp + from + "end\n";
  };
  const Case cases[] = {
      {"another kind of file", "slant-prefs 1\n" + stamp + body, "is not one"},
      {"another configuration", header + "stamp\tfontconfig 1 FONTCONFIG_FILE=/x\n" + body,
       "another font configuration"},
      {"cut before its end", header + stamp + line, "malformed"},
      {"something after its end", whole + "k2\t0\t80\t4\t0\t" + font + "\n", "malformed"},
      {"a relative path", with(line, font, "font.ttf"), "malformed"},
      {"a face index out of range", with(line, "k\t0\t", "k\t70000\t"), "malformed"},
      {"a weight that is no number", with(line, "\t80\t", "\teighty\t"), "malformed"},
      {"a field too many", with(line, "\n", "\textra\n"), "malformed"},
      {"a missing field", with(line, "k\t0\t", "k\t"), "malformed"},
      {"larger than a choices file", header + stamp + std::string(FontChoices::kMaxBytes, '#') + "\nend\n",
       "is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.Write("font-choices.txt", c.text);
    LogCapture log;
    FontChoices read;
    EXPECT_FALSE(read.Load(file));
    EXPECT_FALSE(read.Find("k"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find(c.said), std::string::npos) << log.lines[0].text;
  }
  // A folder where the file should be is no file, and no choice is written over it.
  fs::remove(file);
  fs::create_directory(file);
  LogCapture log;
  FontChoices read;
  EXPECT_FALSE(read.Load(file));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].text.find("not a regular file"), std::string::npos);
  read.Remember("k", {font, 0, 80});
  read.Remember("k2", {font, 0, 80});
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(log.Texts().size(), 2u);  // the failure to write, once
}

TEST(FontChoices, NothingIsWrittenWithoutAFileOrForAChoiceThatCannotBeKept) {
  Folder f;
  const std::string font = f.Write("font.ttf", "font").string();
  FontChoices none;
  none.Remember("k", {font, 0, 80});  // no file named: nowhere to keep it
  EXPECT_EQ(none.size(), 0u);
  FontChoices some;
  some.Load(f.dir / "font-choices.txt");
  some.Remember("k", {"font.ttf", 0, 80});                     // relative
  some.Remember("k", {(f.dir / "none.ttf").string(), 0, 80});  // no such file
  some.Remember("k\tx", {font, 0, 80});                        // a key that would split its line
  EXPECT_EQ(some.size(), 0u);
  EXPECT_FALSE(fs::exists(f.dir / "font-choices.txt"));
}

// The library believes a kept choice without asking fontconfig (here a choice fontconfig
// would never make: the bold file for regular text), and asks it again once that file
// is not as it was. (Each test runs in a process of its own: the choices are read once a
// process.)
std::string FileOf(const fs::path& file, const std::string& key) {
  FontChoices c;
  c.Load(file);
  const auto kept = c.Find(key);
  return kept ? kept->file : std::string();
}

// The library's kept choices are the process's: a test that gives it a choices file puts
// them aside as it ends, so the lookups of the tests after it are fontconfig's own.
struct ChoicesPutAside {
  ~ChoicesPutAside() { FontLibrary::LoadFontConfigurationAhead(); }
};

TEST(FontChoices, TheLibraryDrawsWithTheKeptFaceOfAFamily) {
  Folder f;
  const fs::path file = f.dir / "font-choices.txt";
  std::string regular, bold;
  {
    FontLibrary probe;  // fontconfig's own answers, without choices
    regular = probe.FaceFile(Script::Latin, false);
    bold = probe.FaceFile(Script::Latin, true);
  }
  if (regular.empty() || bold.empty() || regular == bold) GTEST_SKIP() << "needs Noto Sans regular and bold";
  const std::string key = FontChoices::FamilyKey("Noto Sans", "en", false);
  {
    FontChoices kept;
    kept.Load(file);
    kept.Remember(key, {bold, 0, 80});
  }
  ChoicesPutAside aside;
  FontLibrary::LoadFontConfigurationAhead(file);
  FontLibrary fonts;
  EXPECT_EQ(fonts.FaceFile(Script::Latin, false), bold);
  EXPECT_NE(fonts.Get(Script::Latin, 20, false), nullptr);
  // A lookup not kept before is made and kept.
  EXPECT_EQ(fonts.FaceFile(Script::Latin, true), bold);
  EXPECT_EQ(FileOf(file, FontChoices::FamilyKey("Noto Sans", "en", true)), bold);
}

TEST(FontChoices, TheLibraryLooksUpAgainWhenTheKeptFileChanged) {
  Folder f;
  const fs::path file = f.dir / "font-choices.txt";
  std::string regular;
  {
    FontLibrary probe;
    regular = probe.FaceFile(Script::Latin, false);
  }
  if (regular.empty()) GTEST_SKIP() << "needs Noto Sans";
  const std::string key = FontChoices::FamilyKey("Noto Sans", "en", false);
  const std::string stale = f.Write("stale.ttf", "not a font any more").string();
  {
    FontChoices kept;
    kept.Load(file);
    kept.Remember(key, {stale, 0, 80});
  }
  f.Write("stale.ttf", "changed since");
  LogCapture log;
  ChoicesPutAside aside;
  FontLibrary::LoadFontConfigurationAhead(file);
  FontLibrary fonts;
  EXPECT_EQ(fonts.FaceFile(Script::Latin, false), regular);
  EXPECT_EQ(FileOf(file, key), regular);  // the file now keeps fontconfig's answer
}

// A Japanese text shaped and drawn with `fonts`' regular kana face: its box and glyphs.
struct Shaped {
  FontFace::Box box;
  std::vector<ShapedGlyph> glyphs;
};
Shaped ShapeJapanese(FontLibrary& fonts, bool bold) {
  Shaped out;
  FontFace* face = fonts.Get(Script::Kana, 32, bold);
  if (!face) return out;
  hb_buffer_t* buffer = hb_buffer_create();
  out.box = face->Shape("\u3072\u3089\u304c\u306a\u3068\u6f22\u5b57", "Kana", false, buffer, &out.glyphs);
  hb_buffer_destroy(buffer);
  return out;
}

TEST(FontChoices, AFaceOpenedAheadForTheFirstScreensLanguageDrawsAsOneOpenedWhenWanted) {
  Folder f;
  const fs::path file = f.dir / "font-choices.txt";
  ChoicesPutAside aside;
  Shaped plain[2];
  {
    // A first start: fontconfig's answers are looked up and kept, nothing is opened ahead.
    FontLibrary::LoadFontConfigurationAhead(file);
    FontLibrary::OpenAhead("ja");
    FontLibrary fonts;
    for (const bool bold : {false, true}) plain[bold] = ShapeJapanese(fonts, bold);
    EXPECT_EQ(fonts.aheadCount(), 0);
  }
  if (plain[0].glyphs.empty()) GTEST_SKIP() << "needs Noto Sans CJK";
  // A returning start: both weights' faces are opened on threads of their own and taken by
  // the library, which then draws with them as it would with faces it opened itself.
  FontLibrary::LoadFontConfigurationAhead();
  FontLibrary::LoadFontConfigurationAhead(file);
  FontLibrary::OpenAhead("ja");
  FontLibrary::OpenAhead("ja");  // asked twice, opened once
  LogCapture log;
  {
    FontLibrary fonts;
    for (const bool bold : {false, true}) {
      const Shaped ahead = ShapeJapanese(fonts, bold);
      EXPECT_EQ(ahead.box.width, plain[bold].box.width) << bold;
      EXPECT_EQ(ahead.box.height, plain[bold].box.height) << bold;
      ASSERT_EQ(ahead.glyphs.size(), plain[bold].glyphs.size()) << bold;
      for (std::size_t i = 0; i < ahead.glyphs.size(); ++i) {
        EXPECT_EQ(ahead.glyphs[i].glyph, plain[bold].glyphs[i].glyph);
        EXPECT_EQ(ahead.glyphs[i].xAdvance, plain[bold].glyphs[i].xAdvance);
      }
    }
    EXPECT_EQ(fonts.aheadCount(), 2);
  }
  // Faces opened ahead for a language the game then did not use are closed with the
  // process (the address sanitizer's leak check sees to that); other languages open none.
  FontLibrary::OpenAhead("zh-CN");
  FontLibrary::OpenAhead("en");
  FontLibrary::OpenAhead("");
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace slant
