#!/usr/bin/env bash
# Builds the game and plays it: in a window where there is a display; headless where there
# is none, with the autoplay bot steering for about 30 seconds, then a screenshot is saved
# and the result printed. Extra arguments go to slant.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target slant

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/slant "$@"
fi

mkdir -p out
rm -rf out/play-data
echo "No display: playing headless with the autoplay bot for 30 seconds." >&2
SDL_AUDIODRIVER=dummy ./build/slant --headless --data-dir out/play-data --scene GameScene --autoplay \
  --frames 1800 --seed 7 --screenshot out/play.png --print-prefs "$@"
echo "Screenshot saved to out/play.png" >&2
