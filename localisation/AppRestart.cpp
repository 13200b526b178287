/*
 * Relaunches the app by driving Android's Java API through the bridge. RestartApp reads the API
 * level, gets the current activity and the launch intent, and passes both to one of two helpers,
 * which either sets an alarm or starts the activity directly. Each object a later call depends on
 * goes through Require first, so the finish and the kill at the end are reached only once the
 * relaunch has been arranged. The member descriptors at the top are shared: RestartJavaMembers
 * hands out their addresses and the calls use the same objects.
 */
#include "localisation/AppRestart.h"

#include <string>

#include "engine/android/JavaProxy.h"
#include "engine/core/Debug.h"

namespace slant::localisation {
namespace {

using android::JavaArg;
using android::JavaClass;
using android::JavaMember;
using android::JavaObject;
using Kind = JavaMember::Kind;

JavaMember kSdkInt{Kind::StaticField, "android.os.Build$VERSION", "SDK_INT", "I"};
JavaMember kCurrentActivity{Kind::StaticField, kPlayerClass, "currentActivity", "Landroid/app/Activity;"};
JavaMember kGetPackageManager{Kind::Method, "android.content.Context", "getPackageManager",
                              "()Landroid/content/pm/PackageManager;"};
JavaMember kGetLaunchIntentForPackage{Kind::Method, "android.content.pm.PackageManager", "getLaunchIntentForPackage",
                                      "(Ljava/lang/String;)Landroid/content/Intent;"};
JavaMember kSetFlags{Kind::Method, "android.content.Intent", "setFlags", "(I)Landroid/content/Intent;"};
JavaMember kGetActivity{Kind::StaticMethod, "android.app.PendingIntent", "getActivity",
                        "(Landroid/content/Context;ILandroid/content/Intent;I)Landroid/app/PendingIntent;"};
// Java declares the result as plain Object, so the signature must say so too, although the "alarm"
// service is then used as an AlarmManager.
JavaMember kGetSystemService{Kind::Method, "android.content.Context", "getSystemService",
                             "(Ljava/lang/String;)Ljava/lang/Object;"};
JavaMember kCurrentTimeMillis{Kind::StaticMethod, "java.lang.System", "currentTimeMillis", "()J"};
JavaMember kAlarmSet{Kind::Method, "android.app.AlarmManager", "set", "(IJLandroid/app/PendingIntent;)V"};
JavaMember kGetComponent{Kind::Method, "android.content.Intent", "getComponent", "()Landroid/content/ComponentName;"};
JavaMember kMakeRestartActivityTask{Kind::StaticMethod, "android.content.Intent", "makeRestartActivityTask",
                                    "(Landroid/content/ComponentName;)Landroid/content/Intent;"};
JavaMember kStartActivity{Kind::Method, "android.app.Activity", "startActivity", "(Landroid/content/Intent;)V"};
JavaMember kFinish{Kind::Method, "android.app.Activity", "finish", "()V"};
JavaMember kMyPid{Kind::StaticMethod, "android.os.Process", "myPid", "()I"};
JavaMember kKillProcess{Kind::StaticMethod, "android.os.Process", "killProcess", "(I)V"};

// Below API 29: the alarm service starts the launch activity one second from now.
void SetRestartAlarm(const JavaObject& activity, const JavaObject& launchIntent) {
  const JavaClass pendingIntentClass = JavaClass::Open("android.app.PendingIntent");
  // Request code 0 and an equal intent give the same pending intent again, so a repeated restart
  // replaces the earlier alarm instead of adding a second one.
  const JavaObject pendingIntent = pendingIntentClass.CallStaticObject(
      kGetActivity, {JavaArg::Object(activity), JavaArg::Int(0), JavaArg::Object(launchIntent),
                     JavaArg::Int(kPendingIntentUpdateCurrent | kPendingIntentImmutable)});
  pendingIntent.Require("pending intent");

  const JavaObject alarmManager = activity.CallObject(kGetSystemService, {JavaArg::String("alarm")});
  alarmManager.Require("alarm service");

  const JavaClass system = JavaClass::Open("java.lang.System");
  const std::int64_t now = system.CallStaticLong(kCurrentTimeMillis);

  // Both sides count wall-clock milliseconds since 1970, the clock this alarm type is compared
  // with, and need 64 bits: 1700000000000 becomes 1700000001000. The alarm is held by the system,
  // so it outlives this process.
  const std::int64_t triggerAt = now + kRestartDelayMillis;
  alarmManager.Call(kAlarmSet,
                    {JavaArg::Int(kAlarmWallClock), JavaArg::Long(triggerAt), JavaArg::Object(pendingIntent)});
  Debug::LogError("alarm_manager set time " + std::to_string(triggerAt));
}

// From API 29 on: the activity, in the foreground, starts the launch activity in a new task.
void StartRestartTask(const JavaObject& activity, const JavaObject& launchIntent, std::int32_t sdk) {
  const JavaObject component = launchIntent.CallObject(kGetComponent);
  component.Require("launch component");
  const JavaClass intentClass = JavaClass::Open("android.content.Intent");
  // The new intent is built from the component alone, so the single-top flag set on launchIntent
  // does not carry over to it.
  const JavaObject restartIntent = intentClass.CallStaticObject(kMakeRestartActivityTask, {JavaArg::Object(component)});
  restartIntent.Require("restart intent");
  activity.Call(kStartActivity, {JavaArg::Object(restartIntent)});
  Debug::LogError("app restart: launch activity started in a new task (API " + std::to_string(sdk) + ")");
}

}  // namespace

// The list holds pointers, so binding acts on the very objects the calls use. A descriptor added
// above must be listed here as well.
const android::JavaMembers& RestartJavaMembers() {
  static const android::JavaMembers members = {&kSdkInt,
                                               &kCurrentActivity,
                                               &kGetPackageManager,
                                               &kGetLaunchIntentForPackage,
                                               &kSetFlags,
                                               &kGetActivity,
                                               &kGetSystemService,
                                               &kCurrentTimeMillis,
                                               &kAlarmSet,
                                               &kGetComponent,
                                               &kMakeRestartActivityTask,
                                               &kStartActivity,
                                               &kFinish,
                                               &kMyPid,
                                               &kKillProcess};
  return members;
}

void RestartApp(std::string_view packageIdentifier, std::string_view playerClass) {
  const JavaClass player = JavaClass::Open(playerClass);
  const std::int32_t sdk = JavaClass::Open("android.os.Build$VERSION").GetStaticInt(kSdkInt);

  const JavaObject activity = player.GetStaticObject(kCurrentActivity);
  activity.Require("current activity");

  const JavaObject packageManager = activity.CallObject(kGetPackageManager);
  packageManager.Require("package manager");
  const std::string package(packageIdentifier);
  // Android returns null when the package has no activity to launch; the Require below turns that
  // into a failure naming the package.
  const JavaObject launchIntent = packageManager.CallObject(kGetLaunchIntentForPackage, {JavaArg::String(package)});
  launchIntent.Require("launch intent for the package " + package);

  // setFlags replaces the intent's whole flag set rather than adding to it, and returns the same
  // intent, so nothing is lost by ignoring the result.
  launchIntent.Call(kSetFlags, {JavaArg::Int(kIntentFlagSingleTop)});

  // API 28 takes the alarm, API 29 the direct start.
  if (sdk < kFirstSdkWithoutBackgroundStarts)
    SetRestartAlarm(activity, launchIntent);
  else
    StartRestartTask(activity, launchIntent, sdk);

  // Must follow the branch above, since the direct start is made from this activity while it is
  // still in front.
  activity.Call(kFinish);

  const JavaClass process = JavaClass::Open("android.os.Process");
  const std::int32_t pid = process.CallStaticInt(kMyPid);
  // The process kills itself here without running destructors or exit handlers, so anything that
  // must survive has to be saved before RestartApp is called.
  process.CallStatic(kKillProcess, {JavaArg::Int(pid)});
}

}  // namespace slant::localisation
