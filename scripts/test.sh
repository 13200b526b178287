#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  the same tests under AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --release   the same tests on the Release build a packager makes, in build-release/
# Warnings are errors in all three.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The phone-only sources against Android's own headers (the desktop build cannot see them).
./scripts/android-check.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLANT_WERROR=ON)
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    flags=(-DCMAKE_BUILD_TYPE=Debug -DSLANT_SANITIZE=ON -DSLANT_BENCH=OFF -DSLANT_WERROR=ON) ;;
  --release)
    dir=build-release
    flags=(-DCMAKE_BUILD_TYPE=Release -DSLANT_BENCH=OFF -DSLANT_WERROR=ON) ;;
  "") ;;
  *)
    echo "usage: $0 [--sanitize | --release]" >&2
    exit 2 ;;
esac
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$jobs"
# No display is needed: tests draw offscreen and play silently.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
