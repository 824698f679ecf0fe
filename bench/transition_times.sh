#!/usr/bin/env bash
# Measures how long every transition kind plays in the real window against its stated
# duration (exact on the headless virtual clock): the same game runs headless and under
# Xvfb, and the state dumps' transition times are compared. A timing, so a benchmark and
# not a test. Usage: transition_times.sh ORVANTE ORVANTE_TOOL
set -euo pipefail
orvante=$1 tool=$2
here=$(cd "$(dirname "$0")/../tests/e2e" && pwd)
for program in Xvfb python3; do
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed"; exit 77; }
done
work=$(mktemp -d)
display=":$((500 + RANDOM % 400))"
cleanup() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The demo's two backgrounds, as its build drew them beside the player.
source "$(dirname "$0")/transition_game.sh"
make_transition_game "$tool" "$(dirname "$orvante")/demo-src/pictures" "$work" "$work/game" "$work/config"

"$orvante" --headless --game "$work/game" --config-dir "$work/config" --run-ms 60000 --dump-state "$work/virtual.json"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
total=$(python3 -c "import json,sys; print(sum(t for _, t in json.load(open(sys.argv[1]))['TransitionTimes']))" "$work/virtual.json")
ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy "$orvante" --game "$work/game" --config-dir "$work/config" \
  --run-ms $((total + 4000)) --dump-state "$work/real.json" >"$work/game.log" 2>&1 || { cat "$work/game.log"; exit 1; }

python3 - "$work/virtual.json" "$work/real.json" <<'PY'
import json, sys
virtual = json.load(open(sys.argv[1]))["TransitionTimes"]
real = json.load(open(sys.argv[2]))["TransitionTimes"]
if len(virtual) != 25 or len(real) != 25:
    sys.exit("expected 25 transitions, got %d headless and %d in the window" % (len(virtual), len(real)))
bad = 0
print("kind  stated ms  window ms")
for (kind, stated), (_, measured) in zip(virtual, real):
    # Late frames are skipped, never stretched: the window may gain or lose about a
    # frame against the stated time, and sleeps add the drawing's own cost.
    if kind == 15:  # no waits: it runs at the machine's speed
        print("%4d %10s %10d   (machine speed)" % (kind, "-", measured))
        continue
    ok = stated * 0.97 - 60 <= measured <= stated * 1.15 + 120
    bad += not ok
    print("%4d %10d %10d%s" % (kind, stated, measured, "" if ok else "   OUT OF RANGE"))
sys.exit(1 if bad else 0)
PY
echo "transition times: ok"
