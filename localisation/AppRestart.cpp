#include "localisation/AppRestart.h"

#include <string>

#include "engine/android/JavaProxy.h"
#include "engine/core/Debug.h"

namespace slant::localisation {

void RestartApp(std::string_view packageIdentifier, std::string_view playerClass) {
  using android::JavaArg;
  using android::JavaClass;
  using android::JavaObject;

  JavaClass player = JavaClass::Open(playerClass);
  android::ProxyScope releasePlayer(player);

  const JavaObject activity = player.GetStaticObject("currentActivity");
  activity.Require("current activity");

  const JavaObject packageManager = activity.CallObject("getPackageManager");
  packageManager.Require("package manager");
  const std::string package(packageIdentifier);
  const JavaObject launchIntent = packageManager.CallObject("getLaunchIntentForPackage", {JavaArg::String(package)});
  launchIntent.Require("launch intent for the package " + package);

  launchIntent.Call("setFlags", {JavaArg::Int(kIntentFlagSingleTop)});

  const JavaClass pendingIntentClass = JavaClass::Open("android.app.PendingIntent");
  const JavaObject pendingIntent = pendingIntentClass.CallStaticObject(
      "getActivity", {JavaArg::Object(activity), JavaArg::Int(0), JavaArg::Object(launchIntent),
                      JavaArg::Int(kPendingIntentUpdateCurrent | kPendingIntentImmutable)});
  pendingIntent.Require("pending intent");

  const JavaObject alarmManager = activity.CallObject("getSystemService", {JavaArg::String("alarm")});
  alarmManager.Require("alarm service");

  const JavaClass system = JavaClass::Open("java.lang.System");
  const std::int64_t now = system.CallStaticLong("currentTimeMillis");

  const std::int64_t triggerAt = now + kRestartDelayMillis;
  alarmManager.Call("set", {JavaArg::Int(kAlarmWallClock), JavaArg::Long(triggerAt), JavaArg::Object(pendingIntent)});
  Debug::LogError("alarm_manager set time " + std::to_string(triggerAt));

  activity.Call("finish");

  const JavaClass process = JavaClass::Open("android.os.Process");
  const std::int32_t pid = process.CallStaticInt("myPid");
  process.CallStatic("killProcess", {JavaArg::Int(pid)});
}

}  // namespace slant::localisation
