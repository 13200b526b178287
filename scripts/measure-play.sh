#!/usr/bin/env bash
# Plays the run on seeds 1 to N with a pilot and prints each seed's seconds survived,
# then the median and the lowest. Usage:
#   scripts/measure-play.sh [--human] [--seeds N] [--cap SECONDS] [--slant PATH]
# The bot is `--autoplay`; --human is `--autoplay human`. A run still going at the cap
# counts as the cap.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
slant="$here/build/slant"
pilot=(--autoplay)
seeds=20
cap=300
while [ $# -gt 0 ]; do
  case "$1" in
    --human) pilot=(--autoplay human) ;;
    --seeds) seeds=$2; shift ;;
    --cap) cap=$2; shift ;;
    --slant) slant=$2; shift ;;
    *) echo "measure-play: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local seed=$1
  local line
  line=$("$slant" --headless --no-network --scene GameScene "${pilot[@]}" --seed "$seed" \
    --frames $((cap * 60)) --data-dir "$work/$seed" --resources "$here/resources" 2>&1 | grep '^slant: ran' | tail -1)
  local score
  score=$(sed -n 's/.*score \([0-9.]*\),.*/\1/p' <<<"$line")
  echo "$seed $score"
}
export -f run
export slant here work cap
export pilot_words="${pilot[*]}"
for s in $(seq 1 "$seeds"); do echo "$s"; done |
  xargs -P 4 -I{} bash -c 'pilot=($pilot_words); run {}' | sort -n >"$work/scores"
cat "$work/scores"
sort -k2 -g "$work/scores" | awk '{v[NR]=$2} END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "median %.1f s, lowest %.1f s, over %d seeds\n", m, v[1], NR }'
