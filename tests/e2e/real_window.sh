#!/usr/bin/env bash
# Plays the demo in the real SDL window under Xvfb, the way a person would: waits for the
# title, clicks its start button and then through pages with xdotool, and checks
# screenshots of the window. ORVANTE_DISPLAY picks the display number to use.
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

window=$(timeout 20 xdotool search --sync --name Orvante | head -1) || { echo "no window appeared"; cat "$work/game.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The picture area lies below the 24-pixel toolbar band.
px=$X py=$((Y + 24))
shot() { xwd -root -silent >"$work/$1.xwd"; python3 "$here/xwd_tool.py" png "$work/$1.xwd" "$work/$1.png"; }
lit() { python3 "$here/xwd_tool.py" lit "$work/$1.xwd" $((px + $2)) $((py + $3)) "$4" "$5"; }
click() { xdotool mousemove $((px + $1)) $((py + $2)) click 1; sleep 0.6; }

sleep 3
shot title
# The title's start button lights under the pointer: the plate turns from blue to amber.
xdotool mousemove $((px + 560)) $((py + 396)); sleep 0.6
shot title-lit
lit_button=$(python3 "$here/xwd_tool.py" differ "$work/title.xwd" "$work/title-lit.xwd" $((px + 450)) $((py + 372)) 220 48)
echo "start button pixels lit under the pointer: $lit_button"
[ "$lit_button" -gt 500 ] || { echo "the title's start button did not light"; exit 1; }
click 560 396
sleep 3
shot first
text_pixels=$(lit first 50 480 700 110)
echo "text pixels on the first page: $text_pixels"
[ "$text_pixels" -gt 200 ] || { echo "the first page shows no text"; exit 1; }

click 400 300
click 400 300
shot second
changed=$(python3 "$here/xwd_tool.py" differ "$work/first.xwd" "$work/second.xwd" $((px + 50)) $((py + 480)) 700 110)
echo "text pixels changed after two clicks: $changed"
[ "$changed" -gt 200 ] || { echo "clicking did not advance the text"; exit 1; }

# The music, voice and wave effect of the first pages reach the audio device: what the
# disk driver wrote so far is not silence.
if [ -e "$build/demo-game/qv_bgm.kvt" ]; then
  peak=$(python3 -c 'import array, sys
data = open(sys.argv[1], "rb").read()
samples = array.array("h", data[:len(data) // 2 * 2])
print(max(map(abs, samples), default=0))' "$work/audio.raw")
  echo "audio peak after the clicks: $peak"
  [ "$peak" -gt 1000 ] || { echo "the window played no sound"; exit 1; }
fi

if [ -n "${ORVANTE_SCREENSHOTS:-}" ]; then mkdir -p "$ORVANTE_SCREENSHOTS"; cp "$work"/*.png "$ORVANTE_SCREENSHOTS/"; fi
kill -0 "$game_pid" || { echo "the game ended by itself"; cat "$work/game.log"; exit 1; }
echo "real window: ok"
