// The language confirmation on Android, through the menu's own handler, in the embedded VM:
// the confirmation's steps, then the restart; a failing restart step is logged and the menu
// goes on.
#include <gtest/gtest.h>

#include "JvmTest.h"
#include "app/AppFrame.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "localisation/AppRestart.h"
#include "localisation/MainLocal.h"

namespace slant::testing_jvm {
namespace {

using localisation::MainLocal;

// The part of the menu the confirmation needs: the language component, the confirmation
// panel and its yes button.
void BuildConfirmation(Scene& s) {
  auto& local = s.CreateObject("MainLocal").AddComponent<MainLocal>();
  Object& confirm = s.CreateObject("LANGUAGEPYesorNo");
  confirm.AddComponent<RectTransform>().sizeDelta = {100, 100};
  Object& yes = s.CreateObject("Yes", &confirm);
  yes.AddComponent<RectTransform>().sizeDelta = {100, 100};
  // Tests press the button by the handler name given here, "LanguageOK", not by the object's name
  // "Yes", so the two strings must stay the same.
  yes.AddComponent<Button>().Bind(local, "LanguageOK", &MainLocal::LanguageOK);
  local.LANGUAGEPYesorNo = confirm;
}

// Each test gets a running activity, a fake Android platform and a booted menu scene; a press then
// drives the real handler, and the calls recorded on the Java side show how far the restart got.
class LanguageOkOnAndroid : public JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before the activity is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    StartActivity(true);
    t = std::make_unique<TestRuntime>();
    t->platform.android = true;
    t->platform.packageIdentifier = "com.example.slant";
    t->AddScene("MainScene", BuildConfirmation);
    t->Boot("MainScene");
    t->Step();
    // The boot and the first frame may log; clearing here means that the error lines a test counts
    // come from its own press.
    t->log.Clear();
  }
  void TearDown() override {
    // The runtime goes first, while the activity and the VM are still there. After a skipped
    // SetUp, t is still null and the reset does nothing.
    t.reset();
    if (env) StartActivity(false);
    JvmTest::TearDown();
  }
  std::unique_ptr<TestRuntime> t;
};

TEST_F(LanguageOkOnAndroid, SavesThenRunsTheRestartToTheEnd) {
  t->prefs.SetInt(app::kLanguageStats, 11);
  ASSERT_TRUE(t->Press("LanguageOK"));
  EXPECT_FALSE(t->runtime.FindObjectOfType<MainLocal>()->LANGUAGEPYesorNo->activeSelf());
  // The value was only set in prefs, so finding it in the durable store proves that the handler
  // saved before the process was killed.
  EXPECT_EQ(t->DurableStore().GetInt(app::kLanguageStats), 11);
  EXPECT_EQ(t->prefs.GetInt(app::kLanguageCheck), 1);
  // The process ends through Process.killProcess, the last recorded call, and not through the
  // platform's quit.
  EXPECT_EQ(t->platform.quitRequests, 0);

  const std::vector<std::string> calls = RecordedCalls();
  ASSERT_EQ(calls.size(), 9u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls.front(), "Activity.getPackageManager()");
  EXPECT_EQ(calls.back(), "Process.killProcess(4242)");
  const std::vector<std::string> errors = t->log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  // Cutting the fixed prefix off the log line leaves the time alone: "alarm_manager set time 5000"
  // would give "5000". The alarm must carry exactly the time that was logged, whatever the clock
  // said.
  EXPECT_EQ(calls[5], "AlarmManager.set(1, " + errors[0].substr(std::string("alarm_manager set time ").size()) +
                          ", pending(intent(com.example.slant/com.slantgame.slant.SlantActivity, flags 0x20000000)))");
}

TEST_F(LanguageOkOnAndroid, OnAndroid10AndLaterStartsTheLaunchActivityInANewTask) {
  // The level has to be set before the press. The run still makes nine calls, but slot 5 now holds
  // a direct startActivity in place of the alarm.
  SetSdkLevel(29);
  t->prefs.SetInt(app::kLanguageStats, 4);
  ASSERT_TRUE(t->Press("LanguageOK"));
  EXPECT_EQ(t->DurableStore().GetInt(app::kLanguageStats), 4) << "saved before the restart";
  const std::vector<std::string> calls = RecordedCalls();
  ASSERT_EQ(calls.size(), 9u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls[5],
            "Activity.startActivity(intent(com.example.slant/com.slantgame.slant.SlantActivity, flags 0x10008000))");
  EXPECT_EQ(calls.back(), "Process.killProcess(4242)");
  EXPECT_EQ(t->log.Texts(LogLevel::Error),
            std::vector<std::string>{"app restart: launch activity started in a new task (API 29)"});
}

TEST_F(LanguageOkOnAndroid, AFailingStepIsLoggedAndTheMenuGoesOn) {
  Plant("getSystemService", "null");
  ASSERT_TRUE(t->Press("LanguageOK"));
  EXPECT_TRUE(t->log.HasErrorContaining("MainLocal.LanguageOK"))
      << ::testing::PrintToString(t->log.Texts(LogLevel::Error));
  EXPECT_TRUE(t->log.HasErrorContaining("no alarm service"));
  EXPECT_FALSE(t->log.HasErrorContaining("alarm_manager set time"));
  EXPECT_EQ(t->prefs.GetInt(app::kLanguageCheck), 1) << "the confirmation's own steps are done";
  // Five calls fill slots 0 to 4, so the run stopped before slot 5, where the full run sets the
  // alarm, and the process was not killed.
  EXPECT_EQ(RecordedCalls().size(), 5u);
  t->Step(3);  // frames go on
  EXPECT_FALSE(t->runtime.loadPending());
}

TEST_F(LanguageOkOnAndroid, AJavaExceptionIsLoggedWithItsMessage) {
  // By the time finish throws, the alarm has been set, so both its time and the exception's
  // message are expected in the log.
  Plant("finish", "throw");
  ASSERT_TRUE(t->Press("LanguageOK"));
  EXPECT_TRUE(t->log.HasErrorContaining("alarm_manager set time ")) << "the alarm stays set";
  EXPECT_TRUE(t->log.HasErrorContaining("java.lang.IllegalStateException: planted failure in finish"))
      << ::testing::PrintToString(t->log.Texts(LogLevel::Error));
  t->Step(3);
}

}  // namespace
}  // namespace slant::testing_jvm
