#pragma once
// The app restart on Android, after the player confirmed a new language: the app's own
// launch activity is started again, then the activity finishes and the process ends. When
// the app comes back, every scene starts again in the newly saved language.
//
// The calls, in order, through the Java bridge:
//   0  Build.VERSION.SDK_INT                                      the phone's API level
//   1  the player class's static "currentActivity"               the activity
//   2  activity.getPackageManager()                               the package manager
//   3  packageManager.getLaunchIntentForPackage(package id)       the launch intent
//   4  launchIntent.setFlags(0x20000000, single top)              (result dropped)
// Below API 29 (Android 10) the alarm service brings the app back:
//   5  PendingIntent.getActivity(activity, 0, launchIntent, 0x8000000 | 0x4000000)
//   6  activity.getSystemService("alarm")                         the alarm manager
//   7  System.currentTimeMillis()                                 now, in milliseconds
//   8  alarmManager.set(1, now + 1000, pendingIntent), then the error-level log line
//      "alarm_manager set time <now + 1000>"
// From API 29 on, an app may no longer start an activity from the background, and once its
// process has ended it is in the background; an alarm's activity intent would be dropped.
// So the activity, still in the foreground, starts the launch activity in a fresh task:
//   5' launchIntent.getComponent()                                the launch activity
//   6' Intent.makeRestartActivityTask(component)                  new task, clear task
//   7' activity.startActivity(restartIntent), then the error-level log line
//      "app restart: launch activity started in a new task (API <level>)"
// Then on every level:
//   9  activity.finish()
//   10 Process.myPid(), 11 Process.killProcess(pid)
//
// The pending intent's flags are update current (0x8000000) and immutable (0x4000000):
// since Android 12 getActivity refuses flags that do not say whether the intent is mutable.
//
// A failing step ends the restart there and the failure is thrown on to the caller: a Java
// exception (as android::JavaException), or a result the next step needs coming back null
// (no current activity, no package manager, no launch intent, no pending intent, no alarm
// service, no launch component, no restart intent; as android::JavaNullResult). What was
// done before stays done: a failure after step 8 leaves the alarm set. Every proxy, the
// player class's first, is given back however the restart ends.
#include <cstdint>
#include <string_view>

#include "engine/android/JavaMember.h"

namespace slant::localisation {

// The Java class that hosts the game on Android (android/app/.../SlantActivity.java); its
// static "currentActivity" is the running activity, or null while there is none.
inline constexpr std::string_view kPlayerClass = "com.slantgame.slant.SlantActivity";

inline constexpr std::int32_t kIntentFlagSingleTop = 0x20000000;
inline constexpr std::int32_t kPendingIntentUpdateCurrent = 0x8000000;
inline constexpr std::int32_t kPendingIntentImmutable = 0x4000000;
inline constexpr std::int32_t kAlarmWallClock = 1;  // AlarmManager.RTC: wall-clock time, no wake-up
inline constexpr std::int64_t kRestartDelayMillis = 1000;
// Android 10, the first level that stops activity starts from the background.
inline constexpr std::int32_t kFirstSdkWithoutBackgroundStarts = 29;

// The Java members the restart calls, for the app to bind when it starts (android::BindJava).
const android::JavaMembers& RestartJavaMembers();

// Runs the restart through the bridge's Java VM (android::SetJavaVmSource); without one it
// throws android::NoJavaVm before any step.
void RestartApp(std::string_view packageIdentifier, std::string_view playerClass = kPlayerClass);

}  // namespace slant::localisation
