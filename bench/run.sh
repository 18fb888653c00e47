#!/usr/bin/env bash
# Benchmarks, each side by side in one run:
#  1. start-up to the first presented frame, the game against the bare SDL2 program;
#  2. CPU per frame of the title screen over 1000 frames without vsync, the same pair;
#  3. the rate of headless scripted play on the play screen, in frames per second.
# Instruction counts come from valgrind's callgrind (stable on a noisy machine); wall
# times are medians of paired runs. Both programs run on one virtual display (Xvfb) that
# is started once, so its own start-up is in neither figure. Needs xvfb and valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh xvfb xauth x11-utils valgrind
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target velmora bare_sdl >/dev/null
game=build-bench/velmora
bare=build-bench/bench/bare_sdl
font=build-bench/fonts/LeagueSpartan-Bold.otf
save=$(mktemp -d)
export SDL_AUDIODRIVER=dummy

display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$save"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 2

instructions() {   # instructions of a command under callgrind: "main-thread all-threads"
  local out; out=$(mktemp -d)
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1 || true
  # The game's sounds are made on a worker thread while the main thread shows the first
  # frames: the main thread is what the player waits for, all threads are what the CPU does.
  local main all
  main=$(awk '/^summary:/ {print $2}' "$out"/cg-01 2>/dev/null || awk '/^summary:/ {print $2}' "$out"/cg)
  all=$(cat "$out"/cg* | awk '/^summary:/ {s += $2} END {printf "%.0f", s}')
  echo "$main $all"
  rm -rf "$out"
}

first_frame_ms() { # from launch to the first presented frame, as the program reports it
  local t0 line; t0=$(date +%s%N)
  line=$("$@" 2>/dev/null | grep -m1 'first frame presented at' || true)
  local t1; t1=$(echo "$line" | awk '{print $5}')
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", (b - a) / 1e6}'
}

wall_ms() {        # whole run of a command
  local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", (b - a) / 1e6}'
}

cpu_ms() {         # user plus system time of a command, all its threads
  local TIMEFORMAT='%U %S' t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 ) || true
  echo "$t" | awk '{printf "%.1f", ($1 + $2) * 1000}'
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "== start-up to the first presented frame"
read -r gi gi_all < <(instructions "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1)
read -r bi bi_all < <(instructions "$bare" "$font" 1)
echo "instructions, main thread: game $gi, bare $bi, ratio $(ratio "$gi" "$bi")"
echo "instructions, all threads: game $gi_all, bare $bi_all, ratio $(ratio "$gi_all" "$bi_all")"
gs=(); bs=()
for _ in 1 2 3 4 5 6 7; do
  gs+=("$(first_frame_ms "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1)")
  bs+=("$(first_frame_ms "$bare" "$font" 1)")
done
gt=$(printf '%s\n' "${gs[@]}" | median); bt=$(printf '%s\n' "${bs[@]}" | median)
echo "wall, median of 7 paired runs: game ${gt} ms, bare ${bt} ms, ratio $(ratio "$gt" "$bt")"

echo "== title screen, 1000 frames without vsync (per frame, start-up taken off)"
read -r g1000 g1000_all < <(instructions "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1001)
read -r b1000 b1000_all < <(instructions "$bare" "$font" 1001)
awk -v g1="$gi" -v g2="$g1000" -v b1="$bi" -v b2="$b1000" 'BEGIN {
  gf = (g2 - g1) / 1000; bf = (b2 - b1) / 1000;
  printf "instructions per frame, main thread: game %.0f, bare %.0f, ratio %.2f\n", gf, bf, gf / bf }'
# All threads: under Xvfb Mesa's software renderer fills and presents on threads of its own,
# so this holds the pixel work too, and the game's sound synthesis, done once at start.
echo "(all threads over 1001 frames, the software renderer's included: game $g1000_all, bare $b1000_all)"
per_frame() {      # MEASURE: median over 5 paired runs of (1001 frames - 1 frame) / 1000, "game bare"
  local measure=$1 g=() b=() one many
  for _ in 1 2 3 4 5; do
    one=$("$measure" "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1)
    many=$("$measure" "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1001)
    g+=("$(awk -v a="$one" -v b="$many" 'BEGIN {printf "%.3f", (b - a) / 1000}')")
    one=$("$measure" "$bare" "$font" 1)
    many=$("$measure" "$bare" "$font" 1001)
    b+=("$(awk -v a="$one" -v b="$many" 'BEGIN {printf "%.3f", (b - a) / 1000}')")
  done
  echo "$(printf '%s\n' "${g[@]}" | median) $(printf '%s\n' "${b[@]}" | median)"
}
read -r gm bm < <(per_frame wall_ms)
echo "wall per frame, median of 5 paired runs: game ${gm} ms, bare ${bm} ms, ratio $(ratio "$gm" "$bm")"
read -r gm bm < <(per_frame cpu_ms)
# Under Xvfb the renderer is Mesa's software GL, whose threads fill and present every pixel:
# most of this CPU time is that, paid alike by both programs.
echo "CPU per frame (user + system, all threads), median of 5 paired runs: game ${gm} ms, bare ${bm} ms, ratio $(ratio "$gm" "$bm")"

echo "== headless scripted play on the play screen"
t0=$(date +%s%N)
"$game" --headless --script bench/play_screen.script --save-dir "$save" >/dev/null
t1=$(date +%s%N)
awk -v ns=$((t1 - t0)) 'BEGIN { printf "6028 frames in %.0f ms: %.0f frames per second\n", ns / 1e6, 6028 / (ns / 1e9) }'
