// The executable's command line and script language: good lines parse, bad ones name
// the flag or the line.
#include "cli/Options.h"

#include <gtest/gtest.h>

#include "cli/Script.h"

namespace slant::cli {
namespace {

TEST(Options, EveryFlagParses) {
  const auto r = ParseOptions(
      {"--data-dir",   "/tmp/d", "--headless", "--fullscreen", "--scene",       "GameScene",         "--frames",
       "120",          "--seed", "9",          "--platform",   "android",       "--system-language", "Korean",
       "--screenshot", "a.png",  "--script",   "s.txt",        "--print-prefs", "--autoplay",        "--no-network"});
  ASSERT_EQ(r.status.why(), "");
  const Options& o = r.options;
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_TRUE(o.headless && o.fullscreen && o.printPrefs && o.autoplay && o.noNetwork && o.android);
  EXPECT_EQ(*o.scene, "GameScene");
  EXPECT_EQ(*o.frames, 120);
  EXPECT_EQ(*o.seed, 9u);
  EXPECT_EQ(o.systemLanguage, SystemLanguage::Korean);
  EXPECT_EQ(*o.screenshot, "a.png");
  EXPECT_EQ(*o.script, "s.txt");
}

TEST(Options, AutoplayTakesAnOptionalHuman) {
  const auto bot = ParseOptions({"--autoplay", "--headless"});
  ASSERT_EQ(bot.status.why(), "");
  EXPECT_TRUE(bot.options.autoplay && bot.options.headless);
  EXPECT_FALSE(bot.options.autoplayHuman);
  const auto human = ParseOptions({"--autoplay", "human", "--headless"});
  ASSERT_EQ(human.status.why(), "");
  EXPECT_TRUE(human.options.autoplay && human.options.autoplayHuman && human.options.headless);
  // Any other word after it is a flag of its own, judged as such.
  EXPECT_NE(ParseOptions({"--autoplay", "robot"}).status.why().find("robot"), std::string::npos);
}

TEST(Options, BadFlagsAreNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--frames"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--seed", "x"}, "--seed"},
      {{"--platform", "ios"}, "--platform"},
      {{"--system-language", "Klingon"}, "--system-language"},
      {{"--data-dir", ""}, "--data-dir"},
  };
  for (const auto& [args, named] : cases) {
    const auto r = ParseOptions(args);
    EXPECT_NE(r.status.why().find(named), std::string::npos) << args[0] << ": " << r.status.why();
  }
}

TEST(Script, CommandsParseWithCommentsAndBlankLines) {
  const auto r = ParseScript(
      "# consent\nframes 3\nseconds 0.5\npress agreeBtn1  # tick\n\ntap 10 20.5\ndown 1 2\ndrag 3 4\nup\nback\n"
      "screenshot out/x.png\nautoplay on\nkill\nquit\n");
  ASSERT_EQ(r.status.why(), "");
  ASSERT_EQ(r.commands.size(), 12u);
  using K = ScriptCommand::Kind;
  EXPECT_EQ(r.commands[0].kind, K::Frames);
  EXPECT_EQ(r.commands[0].count, 3);
  EXPECT_EQ(r.commands[1].count, 30);
  EXPECT_EQ(r.commands[2].kind, K::Press);
  EXPECT_EQ(r.commands[2].text, "agreeBtn1");
  EXPECT_EQ(r.commands[2].line, 4);
  EXPECT_EQ(r.commands[3].kind, K::Tap);
  EXPECT_FLOAT_EQ(r.commands[3].y, 20.5f);
  EXPECT_EQ(r.commands[9].kind, K::Autoplay);
  EXPECT_TRUE(r.commands[9].on);
  EXPECT_EQ(r.commands[11].kind, K::Quit);
}

TEST(Script, ABadLineIsReportedWithItsNumber) {
  for (const auto& [text, line] :
       std::vector<std::pair<std::string, int>>{{"frames 1\njump\n", 2},
                                                {"frames x\n", 1},
                                                {"frames 1\n\npress\n", 3},
                                                {"tap 1\n", 1},
                                                {"up now\n", 1},
                                                {"seconds -1\n", 1},
                                                {"autoplay maybe\n", 1},
                                                {"tap nan 3\n", 1},
                                                {std::string("frames 1\nscreenshot a.png\0.txt\n", 31), 2},
                                                {std::string("up\n# a\0 in a comment\n", 21), 2},
                                                {"up up up up up up up up up\n", 1}}) {
    const auto r = ParseScript(text);
    EXPECT_EQ(r.status.why().rfind("line " + std::to_string(line) + ":", 0), 0u) << text << " -> " << r.status.why();
    EXPECT_TRUE(r.commands.empty());
  }
}

// A byte order mark at the start is skipped, as the table reader skips it; anywhere else
// it is part of a word.
TEST(Script, ALeadingByteOrderMarkIsSkipped) {
  const auto r = ParseScript(
      "\xEF\xBB\xBF"
      "frames 2\nup\n");
  ASSERT_EQ(r.status.why(), "");
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].count, 2);
  EXPECT_NE(ParseScript("up\n\xEF\xBB\xBF"
                        "up\n")
                .status.why(),
            "");
}

// A line of millions of words is refused after its ninth word: its cost is that of a short
// line, not of its words.
TEST(Script, ALineOfManyWordsIsABadLine) {
  std::string line = "frames";
  for (int i = 0; i < 1'000'000; ++i) line += " 1";
  const auto r = ParseScript(line + "\n");
  EXPECT_EQ(r.status.why(), "line 1: a line holds at most 8 words");
}

// Every number of the script language is range-checked: a value past its bound is a bad
// line, never a silent wrap (1e30 seconds once became 0 frames).
TEST(Script, NumbersOutOfRangeAreBadLines) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"seconds 1e30\n", "seconds"},
      {"seconds 1e400\n", "seconds"},
      {"seconds inf\n", "seconds"},
      {"seconds 1666667\n", "seconds"},  // just over the frame bound at 60 frames a second
      {"frames 100000001\n", "frames"},
      {"frames 99999999999999999999\n", "frames"},
      {"frames -1\n", "frames"},
      {"tap 1e30 5\n", "tap"},
      {"tap 5 -100001\n", "tap"},
      {"down 1e39 0\n", "down"},  // beyond a float
      {"drag 0 100001\n", "drag"},
      {"drag 0 nan\n", "drag"},
  };
  for (const auto& c : cases) {
    const auto r = ParseScript(std::string("frames 1\n") + c.text);
    EXPECT_EQ(r.status.why().rfind("line 2: ", 0), 0u) << c.text << " -> " << r.status.why();
    EXPECT_NE(r.status.why().find(c.says), std::string::npos) << c.text << " -> " << r.status.why();
    EXPECT_TRUE(r.commands.empty()) << c.text;
  }
  // The bounds themselves are good.
  const auto edge = ParseScript("frames 100000000\nseconds 1666666\ntap -100000 100000\nseconds 0\n");
  ASSERT_EQ(edge.status.why(), "");
  EXPECT_EQ(edge.commands[0].count, kMaxFrames);
  EXPECT_EQ(edge.commands[1].count, 99999960);
  EXPECT_FLOAT_EQ(edge.commands[2].x, -100000.0f);
  EXPECT_EQ(edge.commands[3].count, 0);
}

// A script holds at most kMaxScriptCommands commands, so its memory stays small whatever
// its lines; comments and blank lines do not count.
TEST(Script, OneCommandPastTheBoundIsABadLine) {
  std::string text = "# many\n\n";
  for (std::size_t i = 0; i < kMaxScriptCommands; ++i) text += "up\n";
  const auto full = ParseScript(text);
  ASSERT_EQ(full.status.why(), "");
  EXPECT_EQ(full.commands.size(), kMaxScriptCommands);
  const auto over = ParseScript(text + "# fine\nup\n");
  EXPECT_EQ(over.status.why(),
            "line " + std::to_string(kMaxScriptCommands + 4) + ": a script holds at most 100000 commands");
  EXPECT_TRUE(over.commands.empty());
}

TEST(Options, NumbersOutOfRangeAreBadFlags) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "100000001"}, {"--frames", "9223372036854775807"}, {"--frames", "99999999999999999999"},
      {"--frames", "1e3"},       {"--seed", "18446744073709551616"},  {"--seed", "-1"},
  };
  for (const auto& args : cases) {
    const auto r = ParseOptions(args);
    EXPECT_NE(r.status.why().find(args[0]), std::string::npos) << args[0] << " " << args[1] << ": " << r.status.why();
  }
  EXPECT_EQ(*ParseOptions({"--frames", "100000000"}).options.frames, kMaxFrames);
  EXPECT_EQ(*ParseOptions({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615u);
}

}  // namespace
}  // namespace slant::cli
