#!/usr/bin/env bash
# Start-up figures of the demo game on the headless platform, measured with GNU time:
#   - the wall time from start to the title screen (its click map open for the player);
#   - the wall time from start to the first page typed, its start button clicked as soon
#     as the title shows;
#   - the peak resident memory of a run from the title through the story, clicking along.
# The headless clock is virtual, so the title is found as the shortest --run-ms whose
# dump shows the title's click map open; that run is then timed for real.
#
#   bench/startup_figures.sh ORVANTE ORVANTE_TOOL [GAME_DIR]
set -euo pipefail
orvante=$1
tool=$2
game=$(realpath "${3:-$(dirname "$orvante")/demo-game}")
title_target_ms=150
memory_target_kib=$((64 * 1024))
runs=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" setup --config-dir "$work/config" --cd-dir "$game/" >/dev/null

headless() { # run-ms, extra arguments...
  local ms=$1; shift
  "$orvante" --headless --game "$game" --config-dir "$work/config" --seed 1 --run-ms "$ms" "$@"
}

title_shown() { # run-ms
  headless "$1" --dump-state "$work/dump.json" >/dev/null
  python3 -c 'import json, sys; sys.exit(0 if json.load(open(sys.argv[1]))["SelectActive"] == 4 else 1)' "$work/dump.json"
}

# What GNU time's verbose report says on the line starting with the given text.
time_field() { # report file, field
  sed -n "s/^\t$2.*: //p" "$1" | tail -n 1
}

seconds_to_ms() { # [h:]m:ss.cc
  awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%d", s * 1000 + 0.5 }' <<<"$1"
}

# The title waits for the player, so once shown it stays: a bisection finds the first
# virtual millisecond.
low=0 high=1000
until title_shown "$high"; do
  low=$high high=$((high * 2))
  [ "$high" -le 64000 ] || { echo "startup: the demo showed no title within 64 s" >&2; exit 1; }
done
while [ $((high - low)) -gt 1 ]; do
  mid=$(((low + high) / 2))
  if title_shown "$mid"; then high=$mid; else low=$mid; fi
done

median_wall() { # run-ms, extra arguments...: the median wall time in ms of $runs runs
  local ms=$1; shift
  local walls=()
  for _ in $(seq "$runs"); do
    /usr/bin/time -v -o "$work/time.txt" "$orvante" --headless --game "$game" --config-dir "$work/config" \
      --seed 1 --run-ms "$ms" "$@" >/dev/null
    walls+=("$(seconds_to_ms "$(time_field "$work/time.txt" 'Elapsed (wall clock) time')")")
  done
  printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
wall=$(median_wall "$high")

# The first page: the start button clicked the moment the title shows, the name the story
# asks for first taken as offered (ＯＫ pressed every 20 ms until the dialog is there: a
# press with no dialog open is ignored), then the first virtual millisecond at which the
# page has been typed up to its first wait.
title_ms=$high
{
  printf '%d move 560 396\n%d click 560 396\n' "$title_ms" "$title_ms"
  for t in $(seq "$title_ms" 20 $((title_ms + 5000))); do echo "$t dialog press ＯＫ"; done
} >"$work/start.txt"
page_typed() { # run-ms
  headless "$1" --input "$work/start.txt" --dump-state "$work/dump.json" >/dev/null
  python3 -c 'import json, sys
state = json.load(open(sys.argv[1]))
sys.exit(0 if state["TextWait"] != 0 and any(row.strip() for row in state["TextGrid"]) else 1)' "$work/dump.json"
}
low=$title_ms high=$((title_ms + 1000))
until page_typed "$high"; do
  low=$high high=$((high + 2000))
  [ "$high" -le $((title_ms + 64000)) ] || { echo "startup: the demo typed no page within 64 s" >&2; exit 1; }
done
while [ $((high - low)) -gt 1 ]; do
  mid=$(((low + high) / 2))
  if page_typed "$mid"; then high=$mid; else low=$mid; fi
done
page_ms=$high
page_wall=$(median_wall "$page_ms" --input "$work/start.txt")

# The start button, then for two minutes (virtual) a round of clicks every 400 ms that
# turns the pages and picks something on each kind of choice: a plate of every list, the
# lamp room's hotspots, and a story in the grandfather's tree (reached by moving there);
# the name dialog's ＯＫ on the way.
{
  echo "1500 move 560 396"; echo "1600 click 560 396"
  t=2000
  while [ "$t" -le 120000 ]; do
    for event in "dialog press ＯＫ" "click 400 300" "click 140 365" "click 710 180" "click 640 380" "move 90 138" "move 230 138" \
                 "move 231 139" "click 231 139" "click 400 214"; do
      echo "$t $event"; t=$((t + 400))
    done
  done
} >"$work/clicks.txt"
/usr/bin/time -v -o "$work/time.txt" "$orvante" --headless --game "$game" --config-dir "$work/config" \
  --seed 1 --input "$work/clicks.txt" --run-ms 120000 >/dev/null
peak_kib=$(time_field "$work/time.txt" 'Maximum resident set size')

verdict() { [ "$1" -lt "$2" ] && echo "ok" || echo "OVER"; }
printf 'startup: title shown (%d ms of play): %d ms wall time, median of %d (target < %d ms) %s\n' \
  "$title_ms" "$wall" "$runs" "$title_target_ms" "$(verdict "$wall" "$title_target_ms")"
printf 'startup: first page typed (%d ms of play): %d ms wall time, median of %d (target < %d ms) %s\n' \
  "$page_ms" "$page_wall" "$runs" "$title_target_ms" "$(verdict "$page_wall" "$title_target_ms")"
printf 'startup: peak memory through the demo: %.1f MiB (target < %d MiB) %s\n' \
  "$(awk "BEGIN { print $peak_kib / 1024 }")" $((memory_target_kib / 1024)) "$(verdict "$peak_kib" "$memory_target_kib")"
