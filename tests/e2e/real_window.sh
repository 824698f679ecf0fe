#!/usr/bin/env bash
# Plays the demo in the real SDL window under Xvfb, the way a person would: waits for the
# title, clicks its start button and then through pages with xdotool, and checks
# screenshots of the window. ORVANTE_DISPLAY picks the display number to use; with
# ORVANTE_SCREENSHOTS set, the screenshots are kept in that folder, among them
# window-choice.png, the window alone at the first choice (the README's picture).
# Usage: real_window.sh ORVANTE ORVANTE_TOOL BUILD_DIR
set -euo pipefail
orvante=$1 tool=$2 build=$3
here=$(cd "$(dirname "$0")" && pwd)
for program in Xvfb xdotool xwd python3; do
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed"; exit 77; }
done

work=$(mktemp -d)
display="${ORVANTE_DISPLAY:-:$((90 + RANDOM % 400))}"
cleanup() {
  if [ -n "${ORVANTE_SCREENSHOTS:-}" ]; then mkdir -p "$ORVANTE_SCREENSHOTS"; cp "$work"/*.png "$ORVANTE_SCREENSHOTS/" 2>/dev/null || true; fi
  [ -n "${game_pid:-}" ] && kill -9 "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$tool" setup --config-dir "$work/config" --cd-dir "$build/demo-game/"
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  "$orvante" --game "$build/demo-game" --config-dir "$work/config" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout 20 xdotool search --sync --name Orvante | head -1) || {
  grep -q "has no window" "$work/game.log" && { echo "skipped: this build has no window"; exit 77; }
  echo "no window appeared"; cat "$work/game.log"; exit 1
}
eval "$(xdotool getwindowgeometry --shell "$window")"
# The picture area lies below the 24-pixel toolbar band.
px=$X py=$((Y + 24))
shot() { xwd -root -silent >"$work/$1.xwd"; python3 "$here/xwd_tool.py" png "$work/$1.xwd" "$work/$1.png"; }
lit() { python3 "$here/xwd_tool.py" lit "$work/$1.xwd" $((px + $2)) $((py + $3)) "$4" "$5"; }
window_shot() { python3 "$here/xwd_tool.py" png "$work/$1.xwd" "$work/window-$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT"; }
differ() { python3 "$here/xwd_tool.py" differ "$work/$1.xwd" "$work/$2.xwd" $((px + $3)) $((py + $4)) "$5" "$6"; }
click() { xdotool mousemove $((px + $1)) $((py + $2)) click 1; sleep 0.6; }
key() { xdotool key --window "$window" "$1"; sleep 0.6; }
expect() { # what, count, comparison, bound
  echo "$1: $2"
  [ "$2" "$3" "$4" ] || { echo "FAILED: $1 should be $3 $4"; exit 1; }
}
# Takes screenshots until two in a row show the same picture area (the click-wait icon's
# corner left out), so that the checks wait for transitions and typing on a slow machine.
settle() { # name, [seconds]
  local deadline=$((SECONDS + ${2:-30}))
  shot "$1"
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.4
    mv "$work/$1.xwd" "$work/$1-before.xwd"
    shot "$1"
    [ "$(differ "$1-before" "$1" 0 0 700 600)" -eq 0 ] && return 0
  done
  echo "FAILED: the picture did not settle for '$1'"; exit 1
}
audio_bytes() { stat -c %s "$work/audio.raw" 2>/dev/null || echo 0; }
audio_peak_from() { # byte offset: the loudest sample written since then
  python3 -c 'import array, sys
data = open(sys.argv[1], "rb").read()[int(sys.argv[2]) // 4 * 4:]
samples = array.array("h", data[:len(data) // 2 * 2])
print(max(map(abs, samples), default=0))' "$work/audio.raw" "$1"
}

settle title
# The title's start button lights under the pointer: the plate turns from blue to amber.
xdotool mousemove $((px + 560)) $((py + 396)); sleep 0.6
shot title-lit
expect "start button pixels lit under the pointer" "$(differ title title-lit 450 372 220 48)" -gt 500
click 560 396
sleep 1
# The story asks the hero's name first: the dialog comes up over the title; the name
# typed into its box goes into the story once OK takes it.
settle naming
expect "dialog pixels over the title" "$(differ title-lit naming 250 70 300 120)" -gt 5000
click 400 134
xdotool key ctrl+a BackSpace; sleep 0.3
xdotool type --delay 200 "カイ"; sleep 0.6
shot named
expect "pixels of the name typed into the box" "$(differ naming named 296 125 200 20)" -gt 20
click 276 157
sleep 1
settle first
expect "text pixels on the first page" "$(lit first 50 480 700 110)" -gt 200
expect "picture pixels changed by the first page's backgrounds" "$(differ title first 0 0 800 440)" -gt 100000
# While the page waits the click icon moves in its corner, and nothing else does.
icon_moved=0
for n in 1 2 3 4 5 6; do
  sleep 0.15; shot "waiting-$n"
  icon_moved=$((icon_moved + $(differ first "waiting-$n" 700 540 100 60)))
done
expect "click icon pixels changed while the page waits" "$icon_moved" -gt 10
expect "pixels changed elsewhere while the page waits" "$(differ first waiting-6 0 0 700 600)" -eq 0

click 400 300
click 400 300
settle second
expect "text pixels changed after two clicks" "$(differ first second 50 480 700 110)" -gt 200
click 400 300
settle third
expect "picture pixels changed by the grandfather stepping in" "$(differ second third 0 0 800 440)" -gt 5000

# The next page asks how many cans of oil Mina bought: two plates centred on the
# picture, 40 pixels apart, the list's top at 234 - 20 * 2. Clicks beside the plates
# advance the text until the list shows and then pick nothing.
plate_width=$(python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read(24)
print(struct.unpack(">I", data[16:20])[0] // 2)' "$build/demo-src/pictures/sys_sw.png")
plate_x=$(((800 - plate_width) / 2)) list_top=194
for _ in $(seq 8); do
  click 790 440
  sleep 0.8
  shot choice
  [ "$(differ third choice $((plate_x + 4)) $((list_top + 4)) $((plate_width - 8)) 72)" -gt 8000 ] && break
done
settle choice
[ -n "${ORVANTE_SCREENSHOTS:-}" ] && window_shot choice
expect "pixels changed on the two plates" "$(differ third choice $((plate_x + 4)) $((list_top + 4)) $((plate_width - 8)) 72)" -gt 8000
expect "pixels changed in the rows above the plates" "$(differ third choice $plate_x $((list_top - 30)) "$plate_width" 28)" -lt 50
expect "pixels changed in the rows below the plates" "$(differ third choice $plate_x $((list_top + 84)) "$plate_width" 30)" -lt 50
expect "pixels changed left of the plates" "$(differ third choice $((plate_x - 40)) $list_top 36 80)" -lt 50

# Down moves the pointer onto the last option, which lights; Enter picks it.
key Down
settle hover
expect "pixels lit on the second plate" "$(differ choice hover $plate_x $((list_top + 40)) "$plate_width" 40)" -gt 100
expect "pixels changed on the first plate" "$(differ choice hover $plate_x $list_top "$plate_width" 40)" -lt 50
before_voice=$(audio_bytes)
key Return
sleep 1
settle picked
expect "plate pixels left once picked" "$(differ third picked $plate_x $list_top "$plate_width" 80)" -lt 50
expect "text pixels of Mina's answer" "$(differ choice picked 50 480 700 110)" -gt 200

# Her answer is voiced: what the disk driver wrote since the pick is not silence.
if [ -e "$build/demo-game/qv_ogg1.kvt" ]; then
  expect "audio peak after the voice" "$(audio_peak_from "$before_voice")" -gt 1000
fi

# The quick button under the pointer lights: skip at (18, 454) of the picture area.
xdotool mousemove $((px + 36)) $((py + 469)); sleep 0.6
shot skip-lit
expect "skip button pixels lit under the pointer" "$(differ picked skip-lit 18 454 36 30)" -gt 300
expect "pixels changed on the other left buttons" "$(differ picked skip-lit 3 486 36 110)" -lt 50

# The same path played headless from an input file ends in the same state.
cat >"$work/path.txt" <<'PATH'
3000 move 560 396
3100 click 560 396
3500 dialog set Edit1 カイ
3600 dialog press ＯＫ
8000 click 790 440
10000 click 790 440
12000 click 790 440
14000 key down
14500 key enter
PATH
mkdir -p "$work/headless"
"$tool" setup --config-dir "$work/headless" --cd-dir "$build/demo-game/"
ASAN_OPTIONS=detect_leaks=0 "$orvante" --headless --game "$build/demo-game" --config-dir "$work/headless" \
  --input "$work/path.txt" --run-ms 20000 --dump-state "$work/state.json" >"$work/headless.log" 2>&1 ||
  { echo "the headless run failed"; cat "$work/headless.log"; exit 1; }
python3 - "$work/state.json" <<'CHECK'
import json, sys
state = json.load(open(sys.argv[1]))
problems = []
def want(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok: problems.append(what)
want("the story runs in 'cape'", state["CurrentScriptName"] == "cape")
want("the spare can was picked (F011)", state["F"] == ["F011"])
want("a game is in progress (S028)", state["S"].get("S028") == 1)
want("the grandfather's praise stands in the backlog",
     "「えらいぞ。それでこそ灯台守の孫だ」" in state["Backlog"])
want("his voice was the last one played", state["LastVoiceName"] == "V0012")
want("the hero's name stands on her plate", "カイ" in state["Backlog"])
want("the line that calls her by name took the take without it", "play voice V0002X" in state["Log"])
want("the page waits for a click", state["TextWait"] != 0 and state["SelectActive"] == 0)
sys.exit(1 if problems else 0)
CHECK

kill -0 "$game_pid" || { echo "the game ended by itself"; cat "$work/game.log"; exit 1; }

# The desktop session ending sends SIGTERM: the game closes at once, without the quit
# question, through its normal shutdown, which writes the global data.
touch "$work/before-term"
sleep 1
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
expect "exit code after SIGTERM" "$status" -eq 0
[ "$build/demo-game/save0.dat" -nt "$work/before-term" ] || { echo "FAILED: no global data written at SIGTERM"; exit 1; }
echo "real window: ok"
