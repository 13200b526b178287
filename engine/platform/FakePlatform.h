#pragma once
// The platform that tests set: identity, language and clock are fields; screen requests,
// URL openings, vibrations and quits are recorded.
#include <vector>

#include "engine/platform/Platform.h"

namespace slant {

class FakePlatform : public Platform {
 public:
  bool android = false;
  SystemLanguage language = SystemLanguage::English;
  std::string packageIdentifier = "com.example.slant";
  std::int64_t nowMillis = 1'700'000'000'000;

  // Recorded requests.
  int neverSleepRequests = 0;
  struct Resolution {
    int width, height;
    bool fullscreen;
  };
  std::vector<Resolution> resolutionRequests;
  std::vector<std::string> openedURLs;
  int quitRequests = 0;
  std::vector<int> vibrations;  // milliseconds of each Vibrate, in order

  bool IsAndroid() const override { return android; }
  SystemLanguage systemLanguage() const override { return language; }
  std::string PackageIdentifier() const override { return packageIdentifier; }
  std::int64_t CurrentTimeMillis() const override { return nowMillis; }
  void SetSleepTimeoutNever() override { ++neverSleepRequests; }
  void SetResolution(int width, int height, bool fullscreen) override {
    resolutionRequests.push_back({width, height, fullscreen});
  }
  void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
  void Quit() override {
    ++quitRequests;
    Platform::Quit();
  }

 protected:
  void OpenCheckedURL(const std::string& url) override { openedURLs.push_back(url); }
};

}  // namespace slant
