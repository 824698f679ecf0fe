#!/usr/bin/env bash
# The wall time of `orvante-tool build-game` on the demo's sources (pictures, sounds,
# scripts and the lint that follows), the median of five runs, on all the cores there
# are and on four of them.
#   bench/build_game_time.sh ORVANTE_TOOL [BUILD_DIR]
set -euo pipefail
tool=$1
build=$(realpath "${2:-$(dirname "$tool")}")
target_ms=300 runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median_ms() { # command prefix...
  local walls=()
  for run in $(seq "$runs"); do
    rm -rf "$work/game"
    local start
    start=$(date +%s%N)
    "$@" "$tool" build-game "$build/demo-src" "$work/game" >/dev/null
    walls+=($(( ($(date +%s%N) - start) / 1000000 )))
  done
  printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

report() { # ms cores
  printf 'build-game of the demo: %d ms wall time, median of %d on %d cores (target < %d ms on 4 cores or more) %s\n' \
    "$1" "$runs" "$2" "$target_ms" "$([ "$1" -lt "$target_ms" ] && echo ok || echo OVER)"
}

cores=$(nproc)
report "$(median_ms env)" "$cores"
if [ "$cores" -gt 4 ] && command -v taskset >/dev/null; then
  report "$(median_ms taskset -c 0-3)" 4
fi
