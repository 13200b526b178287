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

TEST(SystemLanguage, NamesRoundTrip) {
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    const auto lang = static_cast<SystemLanguage>(i);
    EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(lang)), lang);
  }
  EXPECT_FALSE(ParseSystemLanguage("english").has_value()) << "names are exact";
}

}  // namespace
}  // namespace slant
