/*
 * Carries text between UTF-8 and Java's UTF-16, and turns a Java throwable into words for the
 * bridge's errors. Both directions go through whole code points, so surrogate pairs are joined or
 * split here and not left to JNI. TakePendingException clears the pending exception before
 * DescribeThrowable calls back into Java, and that in turn reads its strings through Utf8FromJava.
 */
#include "engine/android/detail/JavaText.h"

#include "engine/core/Debug.h"
#include "engine/core/Utf8.h"

namespace slant::android::detail {
namespace {

std::u16string Utf16FromUtf8(std::string_view in) {
  std::u16string out;
  // Enough for any input: a code point takes at least as many UTF-8 bytes as UTF-16 units (four
  // bytes give two units).
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    // The engine's one decoder: a maximal ill-formed part becomes one U+FFFD.
    const char32_t cp = DecodeUtf8(in, i);
    // U+1F600 leaves 0xF600 after the subtraction: the top bits 0x3D give 0xD83D, the low ten bits
    // 0x200 give 0xDE00.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
  const std::u16string units = Utf16FromUtf8(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string Utf8FromJava(JNIEnv* env, jstring s) {
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  if (n > 0) env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();  // cannot happen for a whole-string region; never leave it pending
    return {};
  }
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // A high surrogate counts only with a low one right after it; 0xD83D 0xDE00 gives 0x10000 +
    // 0xF400 + 0x200 = U+1F600, and the extra ++i skips the second unit.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::pair<std::string, std::string> DescribeThrowable(JNIEnv* env, jthrowable t) {
  std::string cls = "an unknown exception", msg;
  // The frame frees every local reference made below, on each path that reaches PopLocalFrame.
  if (env->PushLocalFrame(8) != 0) {
    env->ExceptionClear();
    return {cls, msg};
  }
  jclass classCls = env->FindClass("java/lang/Class");
  // Each lookup runs only if the one before succeeded, since a failed one leaves an exception
  // pending and JNI forbids further lookups then.
  jclass throwableCls = classCls ? env->FindClass("java/lang/Throwable") : nullptr;
  if (throwableCls) {
    jmethodID getName = env->GetMethodID(classCls, "getName", "()Ljava/lang/String;");
    jmethodID getMessage = getName ? env->GetMethodID(throwableCls, "getMessage", "()Ljava/lang/String;") : nullptr;
    if (getMessage) {
      auto name = static_cast<jstring>(env->CallObjectMethod(env->GetObjectClass(t), getName));
      if (!env->ExceptionCheck() && name) cls = Utf8FromJava(env, name);
      // A throw from getName must be gone before getMessage is called; the class name then keeps
      // its default.
      env->ExceptionClear();
      auto message = static_cast<jstring>(env->CallObjectMethod(t, getMessage));
      if (!env->ExceptionCheck() && message) msg = Utf8FromJava(env, message);
    }
  }
  env->ExceptionClear();
  env->PopLocalFrame(nullptr);
  return {cls, msg};
}

std::string TakePendingException(JNIEnv* env, std::string_view otherwise) {
  if (!env->ExceptionCheck()) return std::string(otherwise);
  jthrowable t = env->ExceptionOccurred();
  // The reference is taken first, because clearing drops the VM's hold on the exception.
  env->ExceptionClear();
  auto [cls, msg] = DescribeThrowable(env, t);
  env->DeleteLocalRef(t);
  return "threw " + cls + (msg.empty() ? "" : ": " + EscapeForLog(msg));
}

}  // namespace slant::android::detail
