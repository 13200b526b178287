// The app restart, call by call, in a real Java VM over the Android stand-ins.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "JvmTest.h"
#include "engine/android/JavaProxy.h"
#include "engine/core/Debug.h"
#include "localisation/AppRestart.h"

namespace slant::testing_jvm {
namespace {

constexpr const char* kPackage = "com.example.slant";

class AppRestartJvm : public JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Log lines join the Java record, so their place among the calls shows.
    Debug::SetSink([](LogLevel level, std::string_view text) {
      Record(std::string(level == LogLevel::Error ? "log [error] " : "log [info] ") + std::string(text));
    });
    StartActivity(true);
  }
  void TearDown() override {
    Debug::SetSink({});
    if (env) StartActivity(false);
    JvmTest::TearDown();
  }

  static std::int64_t JavaNow() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  }

  // The whole sequence as the stand-ins record it, at API level `sdk`, with the trigger
  // time T (below 29 only).
  static std::vector<std::string> FullSequence(int sdk, std::int64_t t) {
    const std::string launcher = "com.example.slant/com.slantgame.slant.SlantActivity";
    const std::vector<std::string> start = {
        "Activity.getPackageManager()",
        "PackageManager.getLaunchIntentForPackage(com.example.slant)",
        "Intent.setFlags(536870912)",
    };
    std::vector<std::string> middle;
    if (sdk < 29) {
      // The launch intent as the platform gives it, its flags replaced by single top.
      const std::string intent = "intent(" + launcher + ", flags 0x20000000)";
      middle = {
          "PendingIntent.getActivity(activity, 0, " + intent + ", 201326592)",
          "Activity.getSystemService(alarm)",
          "AlarmManager.set(1, " + std::to_string(t) + ", pending(" + intent + "))",
          "log [error] alarm_manager set time " + std::to_string(t),
      };
    } else {
      middle = {
          "Intent.getComponent()",
          "Intent.makeRestartActivityTask(" + launcher + ")",
          // New task and clear task: the launcher activity starts afresh in a task of its own.
          "Activity.startActivity(intent(" + launcher + ", flags 0x10008000))",
          "log [error] app restart: launch activity started in a new task (API " + std::to_string(sdk) + ")",
      };
    }
    std::vector<std::string> out = start;
    out.insert(out.end(), middle.begin(), middle.end());
    for (const char* end : {"Activity.finish()", "Process.myPid()", "Process.killProcess(4242)"}) out.push_back(end);
    return out;
  }

  // The trigger time the alarm was set for, read from the record.
  static std::optional<std::int64_t> TriggerTime(const std::vector<std::string>& calls) {
    const std::string prefix = "AlarmManager.set(1, ";
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) return std::stoll(c.substr(prefix.size()));
    return std::nullopt;
  }
};

TEST_F(AppRestartJvm, MakesItsCallsInOrderWithTheirArgumentsOnEveryApiLevel) {
  // 23 and 28: the alarm, as before Android 10; 29 (Android 10), 34 and 35: a new task.
  for (const int sdk : {23, 28, 29, 34, 35}) {
    SCOPED_TRACE("API " + std::to_string(sdk));
    ResetRecord();
    SetSdkLevel(sdk);
    const long refsBefore = android::LiveGlobalRefs();
    const std::int64_t before = JavaNow();
    localisation::RestartApp(kPackage);
    const std::int64_t after = JavaNow();

    const std::vector<std::string> calls = RecordedCalls();
    const std::optional<std::int64_t> t = TriggerTime(calls);
    EXPECT_EQ(t.has_value(), sdk < 29) << ::testing::PrintToString(calls);
    if (t) {
      // The trigger is a reading of currentTimeMillis during the restart, plus one second;
      // the log line carries that same number, between "set" and "finish".
      EXPECT_GE(*t, before + 1000);
      EXPECT_LE(*t, after + 1000);
    }
    EXPECT_EQ(calls, FullSequence(sdk, t.value_or(0)));
    EXPECT_EQ(android::LiveGlobalRefs(), refsBefore);
  }
}

TEST_F(AppRestartJvm, RunsFromAThreadJavaDidNotStart) {
  // The game's thread on a phone is SDL's; a thread of its own finds no app class through
  // FindClass, so the restart must reach everything through the classes bound at start.
  SetSdkLevel(34);
  std::string error = "none";
  std::thread worker([&] {
    try {
      localisation::RestartApp(kPackage);
    } catch (const android::JavaError& e) {
      error = e.what();
    }
  });
  worker.join();
  EXPECT_EQ(error, "none");
  EXPECT_EQ(RecordedCalls(), FullSequence(34, 0));
}

TEST_F(AppRestartJvm, LeavesNoLocalReferenceBehind) {
  // Inside a small frame, a leak of even one local per restart would pass -Xcheck:jni's
  // limit long before the end (checked in TearDown).
  ASSERT_EQ(env->PushLocalFrame(8), 0);
  for (const int sdk : {28, 29}) {
    SetSdkLevel(sdk);
    for (int i = 0; i < 100; ++i) localisation::RestartApp(kPackage);
  }
  env->PopLocalFrame(nullptr);
}

struct FailurePoint {
  const char* label;
  int sdk;                // the API level the phone reports
  const char* planted;    // the stand-in call that fails ("" for none)
  const char* how;        // "throw" or "null"
  std::size_t callsMade;  // how many entries of the full sequence (log line included) happen
  const char* error;      // what the thrown error says
  bool nullResult;        // a JavaNullResult rather than a JavaException
};

void PrintTo(const FailurePoint& p, std::ostream* os) { *os << p.label; }

class AppRestartFailure : public AppRestartJvm, public ::testing::WithParamInterface<FailurePoint> {};

TEST_P(AppRestartFailure, EndsAtTheFailingStepAndGivesEveryProxyBack) {
  const FailurePoint& p = GetParam();
  SetSdkLevel(p.sdk);
  if (std::string(p.label).rfind("no current activity", 0) == 0) StartActivity(false);  // the app is finishing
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
  const std::vector<std::string> full = FullSequence(p.sdk, TriggerTime(calls).value_or(0));
  ASSERT_LE(p.callsMade, full.size());
  EXPECT_EQ(calls, std::vector<std::string>(full.begin(), full.begin() + static_cast<long>(p.callsMade)));
}

constexpr const char* kPlanted = "java.lang.IllegalStateException: planted failure in ";

INSTANTIATE_TEST_SUITE_P(
    Table, AppRestartFailure,
    ::testing::Values(
        FailurePoint{"no current activity", 28, "", "", 0, "no current activity", true},
        FailurePoint{
            "package manager throws", 28, "getPackageManager", "throw", 1,
            "com.slantgame.slant.SlantActivity.getPackageManager threw java.lang.IllegalStateException: planted "
            "failure "
            "in getPackageManager\\nsecond line",
            false},
        FailurePoint{"no package manager", 28, "getPackageManager", "null", 1, "no package manager", true},
        FailurePoint{"launch intent lookup throws", 28, "getLaunchIntentForPackage", "throw", 2, kPlanted, false},
        FailurePoint{"no launch intent", 28, "getLaunchIntentForPackage", "null", 2,
                     "no launch intent for the package com.example.slant", true},
        FailurePoint{"setFlags throws", 28, "setFlags", "throw", 3, kPlanted, false},
        FailurePoint{"getActivity throws", 28, "getActivity", "throw", 4, kPlanted, false},
        FailurePoint{"no pending intent", 28, "getActivity", "null", 4, "no pending intent", true},
        FailurePoint{"getSystemService throws", 28, "getSystemService", "throw", 5, kPlanted, false},
        FailurePoint{"no alarm service", 28, "getSystemService", "null", 5, "no alarm service", true},
        FailurePoint{"set throws: no log line", 28, "set", "throw", 6, kPlanted, false},
        // From here on the alarm stays set and its line is logged.
        FailurePoint{"finish throws", 28, "finish", "throw", 8, kPlanted, false},
        FailurePoint{"myPid throws", 28, "myPid", "throw", 9, kPlanted, false},
        FailurePoint{"killProcess throws", 28, "killProcess", "throw", 10, kPlanted, false},
        // From API 29 on, the new task's steps.
        FailurePoint{"no current activity on 29", 29, "", "", 0, "no current activity", true},
        FailurePoint{"getComponent throws", 29, "getComponent", "throw", 4, kPlanted, false},
        FailurePoint{"no launch component", 29, "getComponent", "null", 4, "no launch component", true},
        FailurePoint{"makeRestartActivityTask throws", 34, "makeRestartActivityTask", "throw", 5, kPlanted, false},
        FailurePoint{"no restart intent", 34, "makeRestartActivityTask", "null", 5, "no restart intent", true},
        FailurePoint{"startActivity throws: no log line", 35, "startActivity", "throw", 6, kPlanted, false},
        FailurePoint{"finish throws on 35", 35, "finish", "throw", 8, kPlanted, false},
        FailurePoint{"killProcess throws on 35", 35, "killProcess", "throw", 10, kPlanted, false}),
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
