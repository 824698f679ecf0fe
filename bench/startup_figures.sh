#!/usr/bin/env bash
# Start-up figures of the demo game on the headless platform, measured with GNU time:
#   - the wall time from start to the first page typed (its first text row shown);
#   - the peak resident memory of a run through the whole demo, clicking along.
# The headless clock is virtual, so the first page is found as the shortest --run-ms
# whose dump shows text in row 1 of the page (the demo opens with a named speaker, whose
# name comes first); that run is then timed for real.
#
#   bench/startup_figures.sh ORVANTE ORVANTE_TOOL [GAME_DIR]
set -euo pipefail
orvante=$1
tool=$2
game=$(realpath "${3:-$(dirname "$orvante")/demo-game}")
first_page_target_ms=150
memory_target_kib=$((64 * 1024))
runs=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" setup --config-dir "$work/config" --cd-dir "$game/" >/dev/null

headless() { # run-ms, extra arguments...
  local ms=$1; shift
  "$orvante" --headless --game "$game" --config-dir "$work/config" --seed 1 --run-ms "$ms" "$@"
}

first_row_typed() { # run-ms
  headless "$1" --dump-state "$work/dump.json" >/dev/null
  python3 -c 'import json, sys; sys.exit(0 if json.load(open(sys.argv[1]))["TextGrid"][1] else 1)' "$work/dump.json"
}

# What GNU time's verbose report says on the line starting with the given text.
time_field() { # report file, field
  sed -n "s/^\t$2.*: //p" "$1" | tail -n 1
}

seconds_to_ms() { # [h:]m:ss.cc
  awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%d", s * 1000 + 0.5 }' <<<"$1"
}

# Typing only moves forward while no one clicks, so "row typed" holds from some point
# on: a bisection finds the first virtual millisecond.
low=0 high=1000
until first_row_typed "$high"; do
  low=$high high=$((high * 2))
  [ "$high" -le 64000 ] || { echo "startup: the demo typed nothing within 64 s" >&2; exit 1; }
done
while [ $((high - low)) -gt 1 ]; do
  mid=$(((low + high) / 2))
  if first_row_typed "$mid"; then high=$mid; else low=$mid; fi
done

walls=()
for _ in $(seq "$runs"); do
  /usr/bin/time -v -o "$work/time.txt" "$orvante" --headless --game "$game" --config-dir "$work/config" \
    --seed 1 --run-ms "$high" >/dev/null
  walls+=("$(seconds_to_ms "$(time_field "$work/time.txt" 'Elapsed (wall clock) time')")")
done
wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")

# A click every 400 ms (virtual) for two minutes reads every page and takes the first
# option of each choice.
for t in $(seq 500 400 120000); do echo "$t click 400 300"; done >"$work/clicks.txt"
/usr/bin/time -v -o "$work/time.txt" "$orvante" --headless --game "$game" --config-dir "$work/config" \
  --seed 1 --input "$work/clicks.txt" --run-ms 120000 >/dev/null
peak_kib=$(time_field "$work/time.txt" 'Maximum resident set size')

verdict() { [ "$1" -lt "$2" ] && echo "ok" || echo "OVER"; }
printf 'startup: first page typed (%d ms of play): %d ms wall time, median of %d (target < %d ms) %s\n' \
  "$high" "$wall" "$runs" "$first_page_target_ms" "$(verdict "$wall" "$first_page_target_ms")"
printf 'startup: peak memory through the demo: %.1f MiB (target < %d MiB) %s\n' \
  "$(awk "BEGIN { print $peak_kib / 1024 }")" $((memory_target_kib / 1024)) "$(verdict "$peak_kib" "$memory_target_kib")"
