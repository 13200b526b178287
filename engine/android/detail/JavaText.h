#pragma once
// Strings and exceptions across JNI, for the bridge's own files.
//
// Strings cross as UTF-16 (NewString, GetStringRegion), never as JNI's "modified" UTF-8,
// which differs from UTF-8 for characters past U+FFFF and for U+0000. UTF-8 is read with
// the engine's one decoder (engine/core/Utf8.h): each maximal ill-formed part becomes one
// U+FFFD; an unpaired surrogate from Java becomes U+FFFD too.
#include <jni.h>

#include <string>
#include <string_view>
#include <utility>

namespace slant::android::detail {

// A new local Java string; null with Java's exception pending when the VM cannot make one.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
// The string's characters as UTF-8 (empty for null).
std::string Utf8FromJava(JNIEnv* env, jstring s);

// Class name and message of a throwable, read without leaving anything pending.
std::pair<std::string, std::string> DescribeThrowable(JNIEnv* env, jthrowable t);
// Clears a pending exception and says what it was ("threw java.lang.NoSuchMethodError:
// set"), or `otherwise` when none was pending.
std::string TakePendingException(JNIEnv* env, std::string_view otherwise);

}  // namespace slant::android::detail
