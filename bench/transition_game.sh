# Sourced by the transition benchmarks: builds a game that runs every transition kind
# once, 0 to 24, between the demo's two cape backgrounds, and sets up its config dir.
#   make_transition_game TOOL PICTURES_DIR WORK_DIR GAME_DIR CONFIG_DIR
make_transition_game() {
  local tool=$1 pictures=$2 work=$3 game=$4 config=$5
  mkdir -p "$work/src/scripts" "$work/src/pictures"
  cp "$pictures/ACAPE_DUSK.png" "$pictures/ACAPE_NIGHT.png" "$work/src/pictures/"
  {
    for kind in $(seq 0 24); do
      if [ $((kind % 2)) -eq 0 ]; then echo "*gra ACAPE_NIGHT $kind"; else echo "*gra ACAPE_DUSK $kind"; fi
    done
    echo "="
  } >"$work/src/scripts/main.txt"
  "$tool" build-game "$work/src" "$game" >/dev/null
  "$tool" setup --config-dir "$config" --cd-dir "$game/" >/dev/null
}
