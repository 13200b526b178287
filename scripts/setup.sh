#!/usr/bin/env bash
# Installs whatever the build needs that this Debian machine lacks, then does nothing
# when everything is already present. Both README commands start here.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format
  libsdl2-dev libfreetype-dev libpng-dev
  libbox2d-dev libfontconfig-dev libharfbuzz-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-ui-core
  default-jdk-headless  # jni.h for the Java bridge, and the JVM and javac its tests use
  android-libnativehelper-dev android-liblog-dev  # Android's jni.h and log.h (scripts/android-check.sh)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q >&2
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi
