#!/usr/bin/env bash
# One entry point for players, authors and CI.
#   ./build.sh play    install what is missing, build optimised, build the demo, play it
#   ./build.sh test    install what is missing, build with sanitizers, run every test
#   ./build.sh bench   install what is missing, build optimised, run the benchmarks
#   ./build.sh package install what is missing, build optimised, make the Debian package in out/
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
jobs=${ORVANTE_JOBS:-$(nproc 2>/dev/null || echo 2)}

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev libvorbis-dev libpng-dev libdeflate-dev
  libimgui-dev nlohmann-json3-dev libcli11-dev fonts-ipafont-mincho fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb xdotool x11-utils x11-apps espeak-ng vorbis-tools sox time graphviz
  dpkg-dev fakeroot file help2man man-db desktop-file-utils lintian
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() { # dir, cmake options...
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
}

config_dir() { echo "${ORVANTE_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/orvante}"; }

case "${1:-}" in
  play)
    install_missing
    configure build/release -DCMAKE_BUILD_TYPE=Release -DORVANTE_TESTS=OFF
    cmake --build build/release -j "$jobs"
    build/release/orvante-tool setup --config-dir "$(config_dir)" --cd-dir "$top/build/release/demo-game/"
    exec build/release/orvante --game build/release/demo-game "${@:2}"
    ;;
  test)
    install_missing
    configure build/test -DCMAKE_BUILD_TYPE=Debug -DORVANTE_SANITIZE=ON
    cmake --build build/test -j "$jobs"
    configure build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_COMPILER=clang -DORVANTE_FUZZ=ON -DORVANTE_TESTS=OFF -DORVANTE_SDL=OFF
    cmake --build build/fuzz -j "$jobs" --target fuzz-all
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
    ctest --test-dir build/test --output-on-failure -j "$jobs"
    fuzz/run-smoke.sh build/fuzz
    ;;
  bench)
    install_missing
    configure build/release -DCMAKE_BUILD_TYPE=Release -DORVANTE_TESTS=OFF -DORVANTE_BENCH=ON
    cmake --build build/release -j "$jobs"
    for b in build/release/bench/bench-*; do [ -x "$b" ] && "$b"; done
    bench/transition_times.sh build/release/orvante build/release/orvante-tool
    bench/startup_figures.sh build/release/orvante build/release/orvante-tool
    bench/build_game_time.sh build/release/orvante-tool
    bench/window_figures.sh build/release/orvante build/release/orvante-tool
    ;;
  package)
    install_missing
    configure build/release -DCMAKE_BUILD_TYPE=Release -DORVANTE_TESTS=OFF
    cmake --build build/release -j "$jobs"
    desktop-file-validate desktop/orvante.desktop
    mkdir -p out
    cpack -G DEB --config build/release/CPackConfig.cmake -B build/release/package
    rm -f out/orvante_*.deb
    cp build/release/package/orvante_*.deb out/
    ls out/orvante_*.deb
    ;;
  *)
    echo "usage: $0 play|test|bench|package" >&2
    exit 2
    ;;
esac
