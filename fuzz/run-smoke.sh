#!/usr/bin/env bash
# Runs every fuzz target for a short, fixed number of inputs from its seed corpus, so
# that a parser fault that the seeds reach shows up in the test run. Longer runs:
#   build/fuzz/fuzz/fuzz-NAME fuzz/corpus/NAME
set -euo pipefail
build=${1:-build/fuzz}
here=$(cd "$(dirname "$0")" && pwd)
status=0
count=0
for target in "$build"/fuzz/fuzz-*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz-}
  corpus=$(mktemp -d)
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  # A slot load runs the engine and writes the global data files, and every settings
  # input is written to disk twice: a few thousand inputs take as long as the others'
  # twenty thousand.
  case $name in
    SaveSlotFuzz|SettingsStoreFuzz) runs=2000 ;;
    # An end roll fades and waits on the virtual clock: a few thousand rolls are plenty.
    RollScriptFuzz) runs=2000 ;;
    *) runs=20000 ;;
  esac
  if "$target" -runs=$runs -max_len=65536 -seed=1 "$corpus" >"$corpus.log" 2>&1; then
    echo "fuzz $name: ok"
  else
    echo "fuzz $name: FAILED"; tail -40 "$corpus.log"; status=1
  fi
  count=$((count + 1))
  rm -rf "$corpus" "$corpus.log"
done
echo "fuzz targets run: $count"
exit $status
