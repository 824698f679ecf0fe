#!/usr/bin/env bash
# Makes the Debian package from this build tree, checks it with lintian, unpacks it into
# a scratch root and plays the installed demo with the installed engine, headless and
# with no game named, as a new player's first start would; then lints the installed demo
# with the installed tool.
# Usage: package.sh ORVANTE ORVANTE_TOOL BUILD_DIR
set -euo pipefail
build=$3
for program in cpack dpkg-deb dpkg-shlibdeps help2man desktop-file-validate lintian man; do
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed"; exit 77; }
done
[ -e "$build/CPackConfig.cmake" ] || { echo "skipped: this build has no package rules"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
deb=$(ls "$work"/package/orvante_*.deb)
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian reports errors"; }
dpkg-deb -f "$deb" Depends | tee "$work/depends"
for needed in libc6 libsdl2 libfreetype6 libvorbisfile3 fonts-ipafont-gothic; do
  grep -q "$needed" "$work/depends" || fail "the package does not depend on $needed"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in bin/orvante bin/orvante-tool share/orvante/demo-game/qv_data.kvt share/applications/orvante.desktop \
            share/icons/hicolor/48x48/apps/orvante.png share/man/man1/orvante.1.gz share/man/man1/orvante-tool.1.gz \
            share/doc/orvante/copyright; do
  [ -e "$root/usr/$file" ] || fail "the package holds no /usr/$file"
done
desktop-file-validate "$root/usr/share/applications/orvante.desktop"
for kind in save save0.dat kaiso.dat; do
  [ ! -e "$root/usr/share/orvante/demo-game/$kind" ] || fail "the package holds a player's $kind"
done
"$root/usr/bin/orvante" --version | grep -qx "orvante [0-9.]*" || fail "orvante --version"
"$root/usr/bin/orvante-tool" --version | grep -qx "orvante-tool [0-9.]*" || fail "orvante-tool --version"

# A new player: no settings, no saves. The title waits for a click; the state dump
# shows the demo running from the player's own folder.
export HOME=$work/home XDG_CONFIG_HOME= XDG_DATA_HOME= ORVANTE_CONFIG_DIR=
mkdir -p "$HOME"
ASAN_OPTIONS=detect_leaks=0 "$root/usr/bin/orvante" --headless --run-ms 5000 --dump-state "$work/state.json" \
  >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed engine did not run"; }
python3 - "$work/state.json" <<'CHECK' || fail "the installed demo did not play"
import json, sys
state = json.load(open(sys.argv[1]))
print("script:", state["CurrentScriptName"], "log:", state["Log"][:3])
assert state["CurrentScriptName"] == "title", state["CurrentScriptName"]
assert not any(entry.startswith("message") for entry in state["Log"]), state["Log"]
CHECK
play=$HOME/.local/share/orvante/demo-game
[ -L "$play/qv_data.kvt" ] || fail "no play folder at $play"
[ -e "$play/save0.dat" ] || fail "the global progress was not kept in $play"
grep -q "^CDDir=$root/usr/share/orvante/demo-game/$" "$HOME/.config/orvante/Software/VORNHALDE.ini" ||
  fail "the installation folder was not recorded"

ASAN_OPTIONS=detect_leaks=0 "$root/usr/bin/orvante-tool" lint --game "$root/usr/share/orvante/demo-game" \
  >"$work/lint.log" 2>&1 || { cat "$work/lint.log"; fail "lint found problems in the installed demo"; }
man -l "$root/usr/share/man/man1/orvante.1.gz" 2>/dev/null | grep -q -- "--game" || fail "the man page of orvante"
echo "package: ok"
