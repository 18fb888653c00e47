#!/usr/bin/env bash
# Benchmarks, each side by side in one run:
#  1. start-up to the first presented frame, the game against the bare SDL2 program;
#  2. CPU per frame of the title screen over 1000 frames without vsync, the same pair;
#  3. the rate of headless scripted play on the play screen, in frames per second.
# Instruction counts come from valgrind's callgrind (stable on a noisy machine); wall
# times are the median of paired runs. Needs xvfb and valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb xauth valgrind
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target velmora bare_sdl >/dev/null
game=build-bench/velmora
bare=build-bench/bench/bare_sdl
font=build-bench/fonts/LeagueSpartan-Bold.otf
save=$(mktemp -d)
export SDL_AUDIODRIVER=dummy
run_x() { xvfb-run -a -s "-screen 0 800x1400x24" "$@"; }

instructions() {   # total instructions of a command under callgrind
  local out; out=$(mktemp)
  run_x valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || true
  awk '/^summary:/ {print $2}' "$out"
  rm -f "$out"
}

median_ms() {      # median wall time of 5 runs of a command, in milliseconds
  local times=()
  for _ in 1 2 3 4 5; do
    local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

echo "== start-up to the first presented frame"
gi=$(instructions "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1)
bi=$(instructions "$bare" "$font" 1)
echo "instructions: game $gi, bare $bi, ratio $(awk -v a="$gi" -v b="$bi" 'BEGIN {printf "%.2f", a / b}')"
gt=$(median_ms run_x "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1)
bt=$(median_ms run_x "$bare" "$font" 1)
echo "wall (with the virtual display's start): game ${gt} ms, bare ${bt} ms, ratio $(awk -v a="$gt" -v b="$bt" 'BEGIN {printf "%.2f", a / b}')"

echo "== title screen, 1000 frames without vsync (per frame, start-up taken off)"
g1000=$(instructions "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1001)
b1000=$(instructions "$bare" "$font" 1001)
awk -v g1="$gi" -v g2="$g1000" -v b1="$bi" -v b2="$b1000" 'BEGIN {
  gf = (g2 - g1) / 1000; bf = (b2 - b1) / 1000;
  printf "instructions per frame: game %.0f, bare %.0f, ratio %.2f\n", gf, bf, gf / bf }'

echo "== headless scripted play on the play screen"
t0=$(date +%s%N)
"$game" --headless --script bench/play_screen.script --save-dir "$save" >/dev/null
t1=$(date +%s%N)
awk -v ns=$((t1 - t0)) 'BEGIN { printf "6028 frames in %.0f ms: %.0f frames per second\n", ns / 1e6, 6028 / (ns / 1e9) }'
rm -rf "$save"
