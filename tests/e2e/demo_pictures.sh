#!/usr/bin/env bash
# Every picture of the demo, decoded as the engine decodes it, equals its PNG source (the
# pictures the build draws into BUILD_DIR/demo-src/pictures), and the panic screen's plain
# BMP stands beside the archives as it was drawn.
# Usage: demo_pictures.sh ORVANTE ORVANTE_TOOL BUILD_DIR
set -euo pipefail
tool=$2 build=$3
here=$(cd "$(dirname "$0")" && pwd)
source_dir="$build/demo-src/pictures"
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=0
for png in "$source_dir"/*.png; do
  [ -e "$png" ] || continue
  name=$(basename "$png" .png)
  "$tool" picture --game "$build/demo-game" --config-dir "$work/config" "$name" "$work/$name.bmp"
  python3 "$here/png_tool.py" same "$png" "$work/$name.bmp" || { echo "$name: differs from its source"; exit 1; }
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no demo pictures in $source_dir"; exit 1; }
cmp "$build/demo-src/files/panic.bmp" "$build/demo-game/panic.bmp" || { echo "panic.bmp: not copied as drawn"; exit 1; }
echo "demo pictures identical to their sources: $count"
