// The platform interface's own rules: only web addresses are opened, and language names
// round-trip.
#include <gtest/gtest.h>

#include "engine/platform/FakePlatform.h"
#include "engine/testing/LogCapture.h"

namespace slant {
namespace {

TEST(OpenURL, OnlyHttpAndHttpsAddressesReachThePlatform) {
  LogCapture log;
  FakePlatform p;
  for (const char* good : {"https://example.com/privacy", "http://example.com", "HTTPS://EXAMPLE.COM/a?b=c"})
    p.OpenURL(good);
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "https://", "ftp://x",
                          "https://a b", "https://a\nb", "", "; rm -rf /", "mailto:me@example.com"})
    p.OpenURL(bad);
  EXPECT_EQ(p.openedURLs, (std::vector<std::string>{"https://example.com/privacy", "http://example.com",
                                                    "HTTPS://EXAMPLE.COM/a?b=c"}));
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 10u);
  EXPECT_TRUE(log.HasErrorContaining("file:///etc/passwd"));
}

// An address from the settings file is outside text: the refusal quotes it with its
// control characters written out, so it cannot drive the player's terminal.
TEST(OpenURL, ARefusedAddressIsQuotedEscaped) {
  LogCapture log;
  FakePlatform p;
  p.OpenURL("https://x\x1b[2J\x1b]0;owned\x07\r\n[info] forged");
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Error)[0],
            "refused to open \"https://x\\x1b[2J\\x1b]0;owned\\x07\\r\\n[info] forged\": only http and https "
            "addresses are opened");
}

// Characters that hide in an address or change how it reads are refused: C1 controls
// (U+0085 next line, U+009B a terminal's command start), right-to-left overrides and the
// other bidirectional controls, separators, and bytes that are not UTF-8. Other letters,
// Korean ones included, pass.
TEST(OpenURL, InvisibleControlsAndBadUtf8AreRefused) {
  LogCapture log;
  FakePlatform p;
  const std::vector<std::string> bad = {
      "https://a\u0085b",
      "https://a\u009b2Jb",
      "https://gro\u202eelgoo.com",
      "https://a\u202ab",
      "https://a\u2066b",
      "https://a\u200fb",
      "https://a\u061cb",
      "https://a\u2028b",
      "https://a\xc2\x85"
      "b",
      "https://a\xff"
      "b",
      "https://a\xc0\xaf"
      "b",
      "https://a\xe2\x80",
  };
  for (const auto& url : bad) p.OpenURL(url);
  EXPECT_TRUE(p.openedURLs.empty());
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), bad.size());
  p.OpenURL("https://example.com/\uc548\ub155?q=\u00e9");
  EXPECT_EQ(p.openedURLs.size(), 1u);
}

// An address past the bound is refused with a log line that says so (and quotes only its
// start), instead of vanishing in the opener.
TEST(OpenURL, AnAddressPastTheBoundIsRefusedAndLogged) {
  LogCapture log;
  FakePlatform p;
  const std::string longest = "https://example.com/" + std::string(kMaxWebAddressBytes - 20, 'a');
  ASSERT_EQ(longest.size(), kMaxWebAddressBytes);
  p.OpenURL(longest);
  EXPECT_EQ(p.openedURLs.size(), 1u);
  p.OpenURL(longest + "a");
  p.OpenURL("https://example.com/" + std::string(300 * 1024, 'a'));
  EXPECT_EQ(p.openedURLs.size(), 1u);
  const auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("more than the 64 KiB an address may take"), std::string::npos) << errors[0];
  EXPECT_LT(errors[1].size(), 300u);
}

TEST(SystemLanguage, NamesRoundTrip) {
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    const auto lang = static_cast<SystemLanguage>(i);
    EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(lang)), lang);
  }
  EXPECT_FALSE(ParseSystemLanguage("english").has_value()) << "names are exact";
}

}  // namespace
}  // namespace slant
