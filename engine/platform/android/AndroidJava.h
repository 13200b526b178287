#pragma once
// What the phone's platform asks of Java through the bridge, and the binding of the app's
// Java members when it starts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/android/JavaProxy.h"

namespace slant {

// The Java members the platform calls (the package name), for BindAppJava.
const android::JavaMembers& AndroidPlatformJavaMembers();

// Binds the platform's members and `appMembers` (android::BindJava) through the class
// loader of `activity`, a local or global reference to the running activity: the loader
// that loaded the app's own classes, whatever thread this runs on. Returns the members that
// did not bind, one line each.
std::vector<std::string> BindAppJava(JNIEnv* env, jobject activity, const android::JavaMembers& appMembers);

// The package of the running app, as `context` (an android.content.Context) reports it: the
// application id the app was built with, suffix and all.
std::string PackageNameOf(const android::JavaObject& context);

// One short vibration of `milliseconds` (1 or more) at the phone's default strength, through
// `context`'s vibrator service (VibrationEffect, API 26 and later). A phone without the
// service does nothing; a Java failure throws the bridge's errors.
void VibrateThrough(const android::JavaObject& context, std::int32_t milliseconds);

}  // namespace slant
