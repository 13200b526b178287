#pragma once
// The embedded Java VM that every test of this program shares (a process can create only
// one), started once by a GoogleTest environment with JNI checking on (-Xcheck:jni). The
// Java stand-ins and the app's host activity are not on the VM's class path: a class loader
// of their own loads them, as the app's loader does on a phone, so FindClass from a thread
// that Java did not start cannot find them there either. Its diagnostic output is
// captured, so a test can see whether the VM complained about how it was called.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/android/JavaProxy.h"

namespace slant::testing_jvm {

// The VM, or null when this build has none or it could not start (see StartError()).
JavaVM* Vm();
// The class loader of the stand-ins and the host activity (a global reference).
jobject AppLoader();
// Binds the members the tests' helpers call, the restart's and the Android platform's, and
// `extra`, through AppLoader(), as the app does when it starts; fails the test on any
// member that does not bind.
void BindMembers(const android::JavaMembers& extra = {});
// Sets the stand-in Build.VERSION.SDK_INT (ResetRecord puts it back to 28).
void SetSdkLevel(int level);
// Adds a line to the record, among the calls (a test's log sink uses it).
void Record(const std::string& line);
const std::string& StartError();
// Everything the VM printed so far.
std::string VmOutput();

// The calls the stand-ins recorded, one per entry, oldest first.
std::vector<std::string> RecordedCalls();
// Clears the record and the planted faults, and resets the stand-in device.
void ResetRecord();
// Makes the stand-in call `name` throw ("throw") or return null ("null").
void Plant(const std::string& name, const std::string& how);
// Creates the app's host activity and lets it start (onCreate fills its currentActivity),
// or, with `start` false, lets the running one end (onDestroy empties the slot again).
void StartActivity(bool start);
// The Java string an object proxy holds, as UTF-8.
std::string JavaString(const android::JavaObject& s);

// Skips without a VM; binds the members afresh (BindMembers) and resets the record before
// each test; checks after it that no Java exception was left pending and that the VM
// printed no JNI warning during it.
class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  JNIEnv* env = nullptr;

 private:
  std::size_t outputMark_ = 0;
};

}  // namespace slant::testing_jvm
