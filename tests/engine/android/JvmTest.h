#pragma once
// The embedded Java VM that every test of this program shares (a process can create only
// one), started once by a GoogleTest environment with the Java stand-ins on its class path
// and JNI checking on (-Xcheck:jni). Its diagnostic output is captured, so a test can see
// whether the VM complained about how it was called.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/android/JavaProxy.h"

namespace slant::testing_jvm {

// The VM, or null when this build has none or it could not start (see StartError()).
JavaVM* Vm();
const std::string& StartError();
// Everything the VM printed so far.
std::string VmOutput();

// The calls the stand-ins recorded, one per entry, oldest first.
std::vector<std::string> RecordedCalls();
// Clears the record and the planted faults.
void ResetRecord();
// Makes the stand-in call `name` throw ("throw") or return null ("null").
void Plant(const std::string& name, const std::string& how);
// Creates the app's host activity and lets it start (onCreate fills its currentActivity),
// or, with `start` false, lets the running one end (onDestroy empties the slot again).
void StartActivity(bool start);
// The Java string an object proxy holds, as UTF-8.
std::string JavaString(const android::JavaObject& s);

// Skips without a VM; checks after each test that no Java exception was left pending and
// that the VM printed no JNI warning during it.
class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  JNIEnv* env = nullptr;

 private:
  std::size_t outputMark_ = 0;
};

}  // namespace slant::testing_jvm
