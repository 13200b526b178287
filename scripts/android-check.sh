#!/usr/bin/env bash
# Compiles, syntax only, every source file that only the phone build needs, against
# Android's own jni.h and android/log.h with __ANDROID__ defined, so that code which the
# desktop build compiles against the JDK's jni.h (or leaves out) also fits the phone's
# headers. The two headers come from Debian's android-libnativehelper-dev and
# android-liblog-dev (scripts/setup.sh); the NDK's jni.h declares the same signatures.
#   scripts/android-check.sh            check the files below
#   scripts/android-check.sh FILE...    check these files instead
set -euo pipefail
cd "$(dirname "$0")/.."

jni_dir=/usr/include/android/nativehelper
log_dir=/usr/include/android
if [ ! -f "$jni_dir/jni.h" ] || [ ! -f "$log_dir/android/log.h" ]; then
  echo "android-check: Android's jni.h or android/log.h is missing; run scripts/setup.sh" >&2
  echo "  (it installs android-libnativehelper-dev and android-liblog-dev)" >&2
  exit 1
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  # The bridge, the phone's side of the platform, the restart, the phone's run loop and the
  # library's entry, and any other file that tests __ANDROID__.
  mapfile -t files < <(
    {
      ls engine/android/*.cpp engine/platform/android/*.cpp localisation/AppRestart.cpp \
        cli/AndroidApp.cpp android/app/jni/SlantMain.cpp
      grep -rl --include='*.cpp' -e '__ANDROID__' app colourball engine localisation prototypes scenes stage cli android
    } | sort -u)
fi

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -D__ANDROID__ -I.
  -I"$jni_dir" -I"$log_dir" $(pkg-config --cflags sdl2))
failed=0
for f in "${files[@]}"; do
  # -H lists every header the file includes: a file that uses JNI must get Android's.
  if ! headers=$(g++ "${flags[@]}" -H "$f" 2>&1); then
    g++ "${flags[@]}" "$f" || true
    echo "android-check: $f does not compile against Android's headers" >&2
    failed=1
  elif printf '%s\n' "$headers" | grep -q '^\.\+ .*/jni\.h$' &&
    ! printf '%s\n' "$headers" | grep -qx "\.\+ $jni_dir/jni\.h"; then
    echo "android-check: $f includes a jni.h other than $jni_dir/jni.h" >&2
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "android-check: ${#files[@]} files compile against Android's jni.h and log.h"
