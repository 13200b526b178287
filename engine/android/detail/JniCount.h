#pragma once
// The bridge's own global references go through these two, so LiveGlobalRefs() counts them.
#include <jni.h>

namespace slant::android::detail {

// A new global reference to `local`'s object (null for a null `local`).
jobject NewCountedGlobal(JNIEnv* env, jobject local);
void DeleteCountedGlobal(JNIEnv* env, jobject global);

}  // namespace slant::android::detail
