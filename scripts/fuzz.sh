#!/usr/bin/env bash
# Builds the libFuzzer harnesses in fuzz/ with clang and runs each one for a while.
#   scripts/fuzz.sh [SECONDS]   seconds per harness, 20 when not given
# The build goes to build-fuzz/ (or $SLANT_FUZZ_BUILD); each harness keeps its corpus in
# <build>/corpus/<harness>, so later runs start from what earlier ones found. A crash, a
# hang or a leak stops that harness, leaves the input in <build>/artifacts/<harness>/ and
# makes the script exit non-zero.
set -euo pipefail

seconds="${1:-20}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds per harness]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SLANT_FUZZ_BUILD:-$root/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DSLANT_FUZZ=ON -DSLANT_BENCH=OFF -DSLANT_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
harnesses=()
for src in "$root"/fuzz/*.cpp; do harnesses+=("fuzz_$(basename "$src" .cpp)"); done
cmake --build "$build" -j"$(nproc)" --target "${harnesses[@]}" >/dev/null

# Starting inputs: the table fixtures for the table reader, a small store for the store, a
# script and the shipped settings for the script and settings readers.
seed() {
  local harness="$1" corpus="$2"
  case "$harness" in
    fuzz_csv_reader)
      find "$root/tests/localisation/fixtures" -name '*.csv' -exec cp -n {} "$corpus"/ \; ;;
    fuzz_pref_store)
      printf 'slant-prefs 1\nAgreeSceneCheck=1\nbestscore=42\nodd%%3Dkey%%0A=-7\nend\n' >"$corpus/seed-store" ;;
    fuzz_script_and_settings)
      printf 'frames 2\npress agreeBtn1 # tick\nseconds 0.5\ntap 540 1700.5\ndown 1 2\ndrag -3 4e2\nup\nback\nquit\n' \
        >"$corpus/seed-script"
      cp -n "$root/resources/settings.json" "$corpus/seed-settings.json" ;;
  esac
}

status=0
for harness in "${harnesses[@]}"; do
  corpus="$build/corpus/$harness"
  artifacts="$build/artifacts/$harness"
  log="$build/$harness.log"
  mkdir -p "$corpus" "$artifacts"
  seed "$harness" "$corpus"
  echo "fuzz: $harness for ${seconds}s" >&2
  if "$build/$harness" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb))' "$log" |
      sed "s/^/fuzz: $harness: /" >&2
  else
    echo "fuzz: $harness FAILED; the input is in $artifacts/, the log in $log" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit "$status"
