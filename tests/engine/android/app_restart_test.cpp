// The app restart, call by call, in a real Java VM over the Android stand-ins.
#include <gtest/gtest.h>

#include <optional>

#include "JvmTest.h"
#include "engine/android/JavaProxy.h"
#include "engine/core/Debug.h"
#include "localisation/AppRestart.h"

namespace slant::testing_jvm {
namespace {

using android::JavaArg;
using android::JavaClass;

constexpr const char* kPackage = "com.example.slant";

class AppRestartJvm : public JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Log lines join the Java record, so their place among the calls shows.
    Debug::SetSink([](LogLevel level, std::string_view text) {
      android::JavaClass::Open("slanttest.CallRecord")
          .CallStatic("record",
                      {JavaArg::String(std::string(level == LogLevel::Error ? "log [error] " : "log [info] ") +
                                       std::string(text))});
    });
    StartActivity(true);
  }
  void TearDown() override {
    Debug::SetSink({});
    if (env) StartActivity(false);
    JvmTest::TearDown();
  }

  static std::int64_t JavaNow() { return JavaClass::Open("java.lang.System").CallStaticLong("currentTimeMillis"); }

  // The whole sequence as the stand-ins record it, with the trigger time T.
  static std::vector<std::string> FullSequence(std::int64_t t) {
    const std::string intent = "intent(com.example.slant, flags 536870912)";
    return {
        "Activity.getPackageManager()",
        "PackageManager.getLaunchIntentForPackage(com.example.slant)",
        "Intent.setFlags(536870912)",
        "PendingIntent.getActivity(activity, 0, " + intent + ", 201326592)",
        "Activity.getSystemService(alarm)",
        "AlarmManager.set(1, " + std::to_string(t) + ", pending(" + intent + "))",
        "log [error] alarm_manager set time " + std::to_string(t),
        "Activity.finish()",
        "Process.myPid()",
        "Process.killProcess(4242)",
    };
  }

  // The trigger time the alarm was set for, read from the record.
  static std::optional<std::int64_t> TriggerTime(const std::vector<std::string>& calls) {
    const std::string prefix = "AlarmManager.set(1, ";
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) return std::stoll(c.substr(prefix.size()));
    return std::nullopt;
  }
};

TEST_F(AppRestartJvm, MakesTheElevenCallsInOrderWithTheirArguments) {
  const long refsBefore = android::LiveGlobalRefs();
  const std::int64_t before = JavaNow();
  localisation::RestartApp(kPackage);
  const std::int64_t after = JavaNow();

  const std::vector<std::string> calls = RecordedCalls();
  const std::optional<std::int64_t> t = TriggerTime(calls);
  ASSERT_TRUE(t) << ::testing::PrintToString(calls);
  // The trigger is a reading of currentTimeMillis during the restart, plus one second; the
  // log line carries that same number, between "set" and "finish".
  EXPECT_GE(*t, before + 1000);
  EXPECT_LE(*t, after + 1000);
  EXPECT_EQ(calls, FullSequence(*t));
  EXPECT_EQ(android::LiveGlobalRefs(), refsBefore);
}

TEST_F(AppRestartJvm, LeavesNoLocalReferenceBehind) {
  // Inside a small frame, a leak of even one local per restart would pass -Xcheck:jni's
  // limit long before the end (checked in TearDown).
  ASSERT_EQ(env->PushLocalFrame(8), 0);
  for (int i = 0; i < 100; ++i) localisation::RestartApp(kPackage);
  env->PopLocalFrame(nullptr);
}

struct FailurePoint {
  const char* label;
  const char* planted;    // the stand-in call that fails ("" for none)
  const char* how;        // "throw" or "null"
  std::size_t callsMade;  // how many entries of the full sequence (log line included) happen
  const char* error;      // what the thrown error says
  bool nullResult;        // a JavaNullResult rather than a JavaException
};

void PrintTo(const FailurePoint& p, std::ostream* os) { *os << p.label; }

class AppRestartFailure : public AppRestartJvm, public ::testing::WithParamInterface<FailurePoint> {};

TEST_P(AppRestartFailure, EndsAtTheFailingStepAndReleasesThePlayerClass) {
  const FailurePoint& p = GetParam();
  if (std::string(p.label) == "no current activity") StartActivity(false);  // the app is finishing
  if (*p.planted) Plant(p.planted, p.how);
  const long refsBefore = android::LiveGlobalRefs();

  std::string error;
  bool nullResult = false;
  try {
    localisation::RestartApp(kPackage);
  } catch (const android::JavaNullResult& e) {
    error = e.what();
    nullResult = true;
  } catch (const android::JavaException& e) {
    error = e.what();
  }
  EXPECT_NE(error.find(p.error), std::string::npos) << error;
  EXPECT_EQ(nullResult, p.nullResult) << error;
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(android::LiveGlobalRefs(), refsBefore) << "a proxy was not given back";

  const std::vector<std::string> calls = RecordedCalls();
  const std::vector<std::string> full = FullSequence(TriggerTime(calls).value_or(0));
  ASSERT_LE(p.callsMade, full.size());
  EXPECT_EQ(calls, std::vector<std::string>(full.begin(), full.begin() + static_cast<long>(p.callsMade)));
}

constexpr const char* kPlanted = "java.lang.IllegalStateException: planted failure in ";

INSTANTIATE_TEST_SUITE_P(
    Table, AppRestartFailure,
    ::testing::Values(
        FailurePoint{"no current activity", "", "", 0, "no current activity", true},
        FailurePoint{
            "package manager throws", "getPackageManager", "throw", 1,
            "com.slantgame.slant.SlantActivity.getPackageManager threw java.lang.IllegalStateException: planted "
            "failure "
            "in getPackageManager\\nsecond line",
            false},
        FailurePoint{"no package manager", "getPackageManager", "null", 1, "no package manager", true},
        FailurePoint{"launch intent lookup throws", "getLaunchIntentForPackage", "throw", 2, kPlanted, false},
        FailurePoint{"no launch intent", "getLaunchIntentForPackage", "null", 2,
                     "no launch intent for the package com.example.slant", true},
        FailurePoint{"setFlags throws", "setFlags", "throw", 3, kPlanted, false},
        FailurePoint{"getActivity throws", "getActivity", "throw", 4, kPlanted, false},
        FailurePoint{"no pending intent", "getActivity", "null", 4, "no pending intent", true},
        FailurePoint{"getSystemService throws", "getSystemService", "throw", 5, kPlanted, false},
        FailurePoint{"no alarm service", "getSystemService", "null", 5, "no alarm service", true},
        FailurePoint{"set throws: no log line", "set", "throw", 6, kPlanted, false},
        // From here on the alarm stays set and its line is logged.
        FailurePoint{"finish throws", "finish", "throw", 8, kPlanted, false},
        FailurePoint{"myPid throws", "myPid", "throw", 9, kPlanted, false},
        FailurePoint{"killProcess throws", "killProcess", "throw", 10, kPlanted, false}),
    [](const ::testing::TestParamInfo<FailurePoint>& info) {
      std::string name;
      for (const char* c = info.param.label; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST_F(AppRestartJvm, AMissingPlayerClassFailsBeforeAnyCall) {
  EXPECT_THROW(localisation::RestartApp(kPackage, "com.slantgame.slant.NoSuchPlayer"), android::JavaException);
  EXPECT_TRUE(RecordedCalls().empty());
}

TEST(AppRestartWithoutVm, FailsClearlyBeforeAnyStep) {
  android::SetJavaVmSource({});
  EXPECT_THROW(localisation::RestartApp(kPackage), android::NoJavaVm);
  android::SetJavaVmSource([] { return Vm(); });
}

}  // namespace
}  // namespace slant::testing_jvm
