#!/usr/bin/env bash
# The wall time of `orvante-tool build-game` on the demo's sources (pictures, sounds,
# scripts and the lint that follows), the median of five runs, with the cores it had.
#   bench/build_game_time.sh ORVANTE_TOOL [BUILD_DIR]
set -euo pipefail
tool=$1
build=$(realpath "${2:-$(dirname "$tool")}")
target_ms=300 runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
walls=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  "$tool" build-game "$build/demo-src" "$work/game-$run" >/dev/null
  walls+=($(( ($(date +%s%N) - start) / 1000000 )))
done
median=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
printf 'build-game of the demo: %d ms wall time, median of %d on %d cores (target < %d ms on 4 cores or more) %s\n' \
  "$median" "$runs" "$(nproc)" "$target_ms" "$([ "$median" -lt "$target_ms" ] && echo ok || echo OVER)"
