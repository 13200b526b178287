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

TEST(SystemLanguage, NamesRoundTrip) {
  for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
    const auto lang = static_cast<SystemLanguage>(i);
    EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(lang)), lang);
  }
  EXPECT_FALSE(ParseSystemLanguage("english").has_value()) << "names are exact";
}

}  // namespace
}  // namespace slant
