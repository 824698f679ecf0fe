#!/usr/bin/env bash
# Figures of the real window under Xvfb, with SDL's default renderer and with its
# software renderer:
#   - time from starting the program to its window's first frame on screen, and to the
#     first picture the engine changed (reported by the port through
#     ORVANTE_WINDOW_FIGURES);
#   - CPU time while a page of the demo waits for a click (the click icon animating);
#   - peak resident memory through the first pages of the demo, with what the GL
#     driver's libraries map for themselves reported apart;
#   - the worst frame of each transition kind, present included, against its period.
# A timing, so a benchmark and not a test.
#   bench/window_figures.sh ORVANTE ORVANTE_TOOL [BUILD_DIR]
set -euo pipefail
orvante=$1 tool=$2
build=$(realpath "${3:-$(dirname "$orvante")}")
game="$build/demo-game"
for program in Xvfb xdotool xdpyinfo python3; do
  command -v "$program" >/dev/null || { echo "window figures skipped: $program is not installed"; exit 77; }
done
first_frame_target_ms=120 idle_target_percent=2 memory_target_mib=64 frame_target=0.25
idle_seconds=5

work=$(mktemp -d)
display=":$((500 + RANDOM % 400))"
cleanup() {
  [ -n "${game_pid:-}" ] && kill -9 "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "${ORVANTE_SCREENSHOTS:-}" ]; then mkdir -p "$ORVANTE_SCREENSHOTS"; cp "$work"/*.png "$ORVANTE_SCREENSHOTS/" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
xwd_tool="$(cd "$(dirname "$0")/../tests/e2e" && pwd)/xwd_tool.py"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$tool" setup --config-dir "$work/config" --cd-dir "$game/" >/dev/null

verdict() { python3 -c 'import sys; print("ok" if float(sys.argv[1]) < float(sys.argv[2]) else "OVER")' "$1" "$2"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
figure() { sed -n "s/^$1 //p" "$work/figures.txt" | head -n 1; }
# What the GL driver's own libraries (Mesa, LLVM, DRM) hold resident, in KiB.
driver_kib() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { driver = ($6 ~ /(dri|gallium|LLVM|libGL|mesa|glapi|libdrm|swrast|vulkan|libEGL)/) }
       /^Rss:/ && driver { sum += $2 } END { print sum + 0 }' "/proc/$1/smaps"
}

# One run of the demo: first frames, idle CPU on the first waiting page, peak memory.
demo_figures() { # label
  local label=$1
  rm -f "$work/figures.txt"
  local start
  start=$(date +%s%N)
  ORVANTE_WINDOW_FIGURES="$work/figures.txt" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$orvante" --game "$game" --config-dir "$work/config" >"$work/game.log" 2>&1 &
  game_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --name Orvante | head -1) || { echo "$label: no window"; cat "$work/game.log"; exit 1; }
  for _ in $(seq 200); do [ -n "$(figure first-picture-ns)" ] && break; sleep 0.05; done
  local shown picture
  shown=$(figure first-present-ns) picture=$(figure first-picture-ns)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local px=$X py=$((Y + 24))
  click() { xdotool mousemove $((px + $1)) $((py + $2)) click 1; sleep 0.5; }
  # The title, its start button, the hero's name kept with ＯＫ, then the first page
  # typed out and waiting.
  sleep 3
  xdotool mousemove $((px + 560)) $((py + 396)); sleep 0.5
  click 560 396
  sleep 1
  # The name dialog, open and waiting, its edit box's caret blinking.
  local dialog_before dialog_after
  dialog_before=$(cpu_ticks "$game_pid")
  sleep "$idle_seconds"
  dialog_after=$(cpu_ticks "$game_pid")
  click 276 157
  sleep 6
  xwd -root -silent >"$work/$label-waiting.xwd"
  local before after
  before=$(cpu_ticks "$game_pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$game_pid")
  xwd -root -silent >"$work/$label-waited.xwd"
  python3 "$xwd_tool" png "$work/$label-waited.xwd" "$work/$label-waiting.png"
  local still
  still=$(python3 "$xwd_tool" differ "$work/$label-waiting.xwd" "$work/$label-waited.xwd" $((px + 40)) $((py + 460)) 660 130)
  # On through the story for memory: pages, choices and their pictures.
  for _ in $(seq 15); do click 400 300; click 790 440; done
  python3 "$xwd_tool" png <(xwd -root -silent) "$work/$label-later.png" 2>/dev/null || true
  local peak_kib driver
  peak_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$game_pid/status")
  driver=$(driver_kib "$game_pid")
  kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null || true; game_pid=
  local hz ticks_used
  hz=$(getconf CLK_TCK)
  ticks_used=$((after - before))
  local idle_percent window_ms picture_ms
  idle_percent=$(python3 -c "print('%.2f' % ($ticks_used * 100.0 / $hz / $idle_seconds))")
  local dialog_percent
  dialog_percent=$(python3 -c "print('%.2f' % (($dialog_after - $dialog_before) * 100.0 / $hz / $idle_seconds))")
  window_ms=$(( (shown - start) / 1000000 )) picture_ms=$(( (picture - start) / 1000000 ))
  # The title first fades black over black and then opens in squares: its first changed
  # picture comes when the script says, after the first frame.
  printf 'window (%s): first frame on screen %d ms after start (target < %d ms) %s; the title'"'"'s first picture at %d ms\n' \
    "$label" "$window_ms" "$first_frame_target_ms" "$(verdict "$window_ms" "$first_frame_target_ms")" "$picture_ms"
  printf 'window (%s): CPU while a page waits: %s %% of one core over %d s (target < %d %%) %s%s\n' \
    "$label" "$idle_percent" "$idle_seconds" "$idle_target_percent" "$(verdict "$idle_percent" "$idle_target_percent")" \
    "$([ "$still" -lt 200 ] || echo "  (the text changed meanwhile: $still pixels)")"
  printf 'window (%s): CPU while a dialog waits: %s %% of one core over %d s (target < %d %%) %s\n' \
    "$label" "$dialog_percent" "$idle_seconds" "$idle_target_percent" "$(verdict "$dialog_percent" "$idle_target_percent")"
  local peak_mib driver_mib rest_mib
  peak_mib=$(python3 -c "print('%.1f' % ($peak_kib / 1024))") driver_mib=$(python3 -c "print('%.1f' % ($driver / 1024))")
  rest_mib=$(python3 -c "print('%.1f' % (($peak_kib - $driver) / 1024))")
  if [ "$label" = software ]; then
    printf 'window (%s): peak memory through the demo: %s MiB (target < %d MiB) %s; GL driver libraries: %s MiB\n' \
      "$label" "$peak_mib" "$memory_target_mib" "$(verdict "$peak_mib" "$memory_target_mib")" "$driver_mib"
  else
    printf 'window (%s): peak memory through the demo: %s MiB, of which the GL driver libraries %s MiB (%s MiB without them)\n' \
      "$label" "$peak_mib" "$driver_mib" "$rest_mib"
  fi
}

# Every transition kind in the window, its worst frame from the state dump.
source "$(dirname "$0")/transition_game.sh"
make_transition_game "$tool" "$build/demo-src/pictures" "$work" "$work/transitions" "$work/transition-config"
"$orvante" --headless --game "$work/transitions" --config-dir "$work/transition-config" --run-ms 60000 \
  --dump-state "$work/virtual.json" >/dev/null
total=$(python3 -c "import json,sys; print(sum(t for _, t in json.load(open(sys.argv[1]))['TransitionTimes']))" "$work/virtual.json")

transition_figures() { # label
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$orvante" --game "$work/transitions" \
    --config-dir "$work/transition-config" --run-ms $((total + 4000)) --dump-state "$work/real.json" \
    >"$work/game.log" 2>&1 || { cat "$work/game.log"; exit 1; }
  python3 - "$1" "$work/real.json" "$frame_target" <<'PY'
import json, sys
label, target = sys.argv[1], float(sys.argv[3])
frames = json.load(open(sys.argv[2]))["TransitionWorstFrames"]
print("window (%s): worst frame of each transition, present included (target: below %.2f of its period)" % (label, target))
print("  kind  worst ms  period ms  fraction")
worst = 0
for kind, work_us, period_ms in frames:
    if kind == 15:  # no waits: it runs at the machine's speed
        print("  %4d  %8.2f  %9s  %8s   (machine speed, no period)" % (kind, work_us / 1000, "-", "-"))
        continue
    fraction = work_us / 1000 / period_ms
    worst = max(worst, fraction)
    print("  %4d  %8.2f  %9d  %8.3f%s" % (kind, work_us / 1000, period_ms, fraction, "" if fraction < target else "   OVER"))
print("window (%s): worst transition frame: %.3f of its period (target < %.2f) %s" % (label, worst, target, "ok" if worst < target else "OVER"))
PY
}

for renderer in default software; do
  if [ "$renderer" = software ]; then export SDL_RENDER_DRIVER=software; else unset SDL_RENDER_DRIVER; fi
  demo_figures "$renderer"
  transition_figures "$renderer"
done
