#!/usr/bin/env bash
# The game's benchmarks, each side by side with a bare SDL2 program in one run, as ratios,
# under SDL's dummy video driver (its software renderer, as on a device without a GPU) and
# under a virtual X display (Xvfb, Mesa's llvmpipe):
#  1. start-up to the first presented frame: instructions (main thread, all threads) and wall
#     time, against bare_sdl (a window, a renderer, a text and six rectangles) and against
#     bare_list drawing the game's own first frame the cheap way;
#  2. per frame of the play screen mid-turn: instructions, against bare_list drawing the same
#     frame's list the cheap way (one clear, the opaque rectangles unblended, texts and sprites
#     as textures made once);
#  3. peak memory over 1,000 frames against the bare programs, and the game's over 100,000;
#  4. pacing with vsync under Xvfb over 3,000 frames: the share of refreshes that show exactly
#     one new step, and the present-to-present jitter, beside bare_list's;
#  5. headless scripted play on the play screen, in frames per second;
#  6. per frame of every screen (bench/screens/*.script: the title, a turn, the colour change
#     between turns, the results, the shop, the map, a story, a boss fight, the extras screen,
#     the help overlay), instructions, against the floor: bare_list drawing a frame of the play
#     screen mid-turn the cheap way; under the software renderer, where the rasteriser folds
#     and draws only where a frame differs from the last; beside each, how many of its frames
#     differ from the one before; then the screens that stood still there, while they move
#     (bench/screens/moving/*.script).
# With --before REF, the game as it is at the git commit REF (today's main, say) is built too
# (into build-bench/before-COMMIT) and measured the same way in the same run: its start-up and
# its frame of every screen are printed beside the game's.
# Instruction counts come from valgrind's callgrind (stable on a busy machine); wall times are
# medians of paired runs. Both bare programs are linked like the game (bench/CMakeLists.txt).
# Mesa's shader cache is switched off, so that every run compiles its shaders as a first
# launch does and no run profits from another's. Needs Xvfb, valgrind and GNU time.
# Usage: bench/run.sh [--quick] [--before REF]
#   --quick: 10,000 frames instead of 100,000 for the growth
set -euo pipefail
cd "$(dirname "$0")/.."
long_frames=100000
before=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) long_frames=10000 ;;
    --before)
      [ $# -ge 2 ] || { echo "run.sh: --before takes a git commit" >&2; exit 2; }
      before=$2; shift ;;
    *) echo "usage: bench/run.sh [--quick] [--before REF]" >&2; exit 2 ;;
  esac
  shift
done
scripts/setup.sh xvfb xauth x11-utils valgrind time
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >/dev/null
cmake --build build-bench -j"$jobs" --target velmora bare_sdl bare_list >/dev/null
today=""
if [ -n "$before" ]; then
  rev=$(git rev-parse --verify --quiet "$before^{commit}") || { echo "run.sh: $before names no commit" >&2; exit 2; }
  old=build-bench/before-$rev
  if [ ! -x "$old/build/velmora" ]; then
    rm -rf "$old" && mkdir -p "$old/src"
    git archive "$rev" | tar -x -C "$old/src"
    cmake -S "$old/src" -B "$old/build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
    cmake --build "$old/build" -j"$jobs" --target velmora >/dev/null
  fi
  today=$PWD/$old/build/velmora
  echo "today's game: $before, commit $rev"
fi
game=$PWD/build-bench/velmora
bare_sdl=$PWD/build-bench/bench/bare_sdl
bare_list=$PWD/build-bench/bench/bare_list
font=$PWD/build-bench/fonts/LeagueSpartan-Bold.otf
work=$(mktemp -d)
save=$work/save
mkdir -p "$save"
export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true

display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# --- scripts and traces ------------------------------------------------------------------
# Classic turns played to the end, each stopped on its target, so the run never ends.
turns() {          # FRAMES: a script of about that many frames of turns (20 frames of title first)
  local frames=$1 blocks=$(( ($1 - 20) / 230 ))   # a turn lasts about 225 frames
  printf 'seed 1\nnow 2026-01-01 12:00\nframes 20\ntap start_button\n'
  for _ in $(seq $(( blocks < 1 ? 1 : blocks ))); do
    printf 'until exists stop_button within 1000\nuntil percentage == guess_percentage within 200\n'
    printf 'tap stop_button\nuntil exists start_button within 1000\nframes 15\ntap start_button\n'
  done
  # The last turn is stopped too, and the rest waits on its judgement: the run never ends.
  printf 'until exists stop_button within 1000\nuntil percentage == guess_percentage within 200\ntap stop_button\n'
  printf 'until frame >= %d within %d\n' "$frames" "$frames"
}
# The play screen mid-turn: the bar filling, at 30 %, then 60 frames more of it.
cp bench/screens/turn.script "$work/mid0.script"
{ cat "$work/mid0.script"; echo 'frames 60'; } > "$work/mid60.script"
{ cat "$work/mid0.script"; echo 'frames 30'; echo "drawlist $work/mid.trace"; } > "$work/trace-mid.script"
printf 'frames 1\ndrawlist %s/first.trace\n' "$work" > "$work/trace-first.script"
"$game" --headless --script "$work/trace-mid.script" --save-dir "$work/s1" --display 720x1280
"$game" --headless --script "$work/trace-first.script" --save-dir "$work/s2" --display 720x1280
turns 1000 > "$work/turns1k.script"
turns "$long_frames" > "$work/turnslong.script"

# --- measures ------------------------------------------------------------------------------
calls() {          # instructions under callgrind: "main-thread all-threads audio-thread"
  local out; out=$(mktemp -d "$work/cg.XXXX")
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out/cg" "$@" >/dev/null 2>&1 || true
  local main all audio=0 f
  main=$(awk '/^summary:/ {print $2}' "$out"/cg-01)
  all=$(cat "$out"/cg-* | awk '/^summary:/ {s += $2} END {printf "%.0f", s}')
  # SDL's audio thread: the mixer mixing and the music decoding, in real time.
  for f in "$out"/cg-*; do
    [ "$f" = "$out/cg-01" ] && continue
    if grep -q 'SDL_MixAudioFormat' "$f"; then
      audio=$(( audio + $(awk '/^summary:/ {print $2}' "$f") ))
    fi
  done
  echo "$main $all $audio"
}
first_frame_ms() { # launch to the first presented frame, as the program reports it
  local t0 line t1; t0=$(date +%s%N)
  line=$("$@" 2>/dev/null | grep -m1 'first frame presented at' || true)
  t1=$(echo "$line" | awk '{print $5}')
  awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f", (b - a) / 1e6}'
}
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
# The most anonymous memory (the heap and the like, none of the program's files mapped in)
# a command held, sampled every 50 ms.
peak_anon_kb() {
  "$@" >/dev/null 2>&1 &
  local pid=$! top=0 v
  while kill -0 "$pid" 2>/dev/null; do
    v=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$v" ] && [ "$v" -gt "$top" ] && top=$v
    sleep 0.05
  done
  wait "$pid" || true
  echo "$top"
}
# Of the last N frames SCRIPT presents in the game's window under the dummy driver, how many
# differ from the frame before them (the driver writes every present out as a picture).
moved() {
  local dir; dir=$(mktemp -d "$work/frames.XXXX")
  (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
     "$game" --script "$1" --save-dir "$dir/save" --display 720x1280 --no-vsync >/dev/null 2>&1 || true)
  (cd "$dir" && md5sum SDL_window*.bmp 2>/dev/null | awk '{print $1}') | tail -n $(( $2 + 1 )) |
    awk 'NR > 1 && $1 != prev {c++} {prev = $1} END {print c + 0}'
  rm -rf "$dir"
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f MB", k / 1024}'; }

for where in dummy xvfb; do
  if [ "$where" = dummy ]; then export SDL_VIDEODRIVER=dummy; unset DISPLAY || true; title="the dummy driver (software renderer)";
  else unset SDL_VIDEODRIVER; export DISPLAY=$display; title="Xvfb (llvmpipe)"; fi
  echo "=================== under $title"

  echo "== start-up to the first presented frame"
  read -r gm ga gau < <(calls "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1)
  read -r sm sa _ < <(calls "$bare_sdl" "$font" 1)
  read -r lm la _ < <(calls "$bare_list" "$work/first.trace" 1)
  echo "instructions, all threads: game $ga, bare_sdl $sa, bare_list (the game's first frame) $la;" \
       "ratio $(ratio "$ga" "$sa") and $(ratio "$ga" "$la")"
  echo "instructions, main thread: game $gm, bare_sdl $sm, bare_list $lm; ratio $(ratio "$gm" "$sm") and $(ratio "$gm" "$lm")" \
       "(the game's audio thread: $gau)"
  if [ -n "$today" ]; then
    read -r tm ta _ < <(calls "$today" --save-dir "$work/today-save" --display 720x1280 --no-vsync --frames 1)
    echo "today's game: all threads $ta, ratio $(ratio "$ta" "$sa"); main thread $tm, ratio $(ratio "$tm" "$sm")"
  fi
  gs=(); ss=(); ls=()
  for _ in $(seq 11); do
    gs+=("$(first_frame_ms "$game" --save-dir "$save" --display 720x1280 --no-vsync --frames 1)")
    ss+=("$(first_frame_ms "$bare_sdl" "$font" 1)")
    ls+=("$(first_frame_ms "$bare_list" "$work/first.trace" 1)")
  done
  gt=$(printf '%s\n' "${gs[@]}" | median); st=$(printf '%s\n' "${ss[@]}" | median); lt=$(printf '%s\n' "${ls[@]}" | median)
  echo "wall, median of 11 paired runs: game ${gt} ms, bare_sdl ${st} ms, bare_list ${lt} ms; ratio $(ratio "$gt" "$st") and $(ratio "$gt" "$lt")"

  echo "== per frame of the play screen mid-turn (60 frames of the bar filling, callgrind)"
  read -r g0m g0a g0u < <(calls "$game" --script "$work/mid0.script" --save-dir "$work/m0" --display 720x1280 --no-vsync)
  read -r g1m g1a g1u < <(calls "$game" --script "$work/mid60.script" --save-dir "$work/m1" --display 720x1280 --no-vsync)
  read -r b0m b0a _ < <(calls "$bare_list" "$work/mid.trace" 1)
  read -r b1m b1a _ < <(calls "$bare_list" "$work/mid.trace" 61)
  bm=$(( (b1m - b0m) / 60 )); ba=$(( (b1a - b0a) / 60 ))
  awk -v gm0="$g0m" -v gm1="$g1m" -v ga0="$g0a" -v ga1="$g1a" -v gu0="$g0u" -v gu1="$g1u" \
      -v bm0="$b0m" -v bm1="$b1m" -v ba0="$b0a" -v ba1="$b1a" 'BEGIN {
    gm = (gm1 - gm0) / 60; ga = (ga1 - ga0) / 60; gu = (gu1 - gu0) / 60; bm = (bm1 - bm0) / 60; ba = (ba1 - ba0) / 60;
    printf "instructions per frame, all threads: game %.0f, bare_list %.0f, ratio %.2f\n", ga, ba, ga / ba;
    printf "instructions per frame, main thread: game %.0f, bare_list %.0f, ratio %.2f\n", gm, bm, gm / bm;
    printf "  of the game'\''s all threads, SDL'\''s audio thread (mixing, streaming the music in real time, so as many\n";
    printf "  as the frame lasts under valgrind): %.0f; all threads without it: ratio %.2f\n", gu, (ga - gu) / ba }'

  echo "== peak memory (resident)"
  gk=$(peak_kb "$game" --save-dir "$work/p1" --display 720x1280 --no-vsync --frames 1000)
  sk=$(peak_kb "$bare_sdl" "$font" 1000)
  echo "title screen, 1000 frames: game $(mib "$gk"), bare_sdl $(mib "$sk"), ratio $(ratio "$gk" "$sk")"
  tk=$(peak_kb "$game" --script "$work/turns1k.script" --save-dir "$work/p2" --display 720x1280 --no-vsync)
  lk=$(peak_kb "$bare_list" "$work/mid.trace" 1000)
  echo "turns, 1000 frames: game $(mib "$tk"), bare_list $(mib "$lk"), ratio $(ratio "$tk" "$lk")"
  long=$(peak_kb "$game" --script "$work/turnslong.script" --save-dir "$work/p3" --display 720x1280 --no-vsync)
  echo "turns, $long_frames frames: game $(mib "$long"), $(ratio "$long" "$tk") of its peak over 1000" \
       "(resident pages include the compiled-in music as it is streamed: 2.5 MB at most)"
  a1=$(peak_anon_kb "$game" --script "$work/turns1k.script" --save-dir "$work/p4" --display 720x1280 --no-vsync)
  a2=$(peak_anon_kb "$game" --script "$work/turnslong.script" --save-dir "$work/p5" --display 720x1280 --no-vsync)
  echo "anonymous memory, turns: $(mib "$a1") over 1000 frames, $(mib "$a2") over $long_frames, ratio $(ratio "$a2" "$a1")"

  # Under Xvfb's GL the game draws every call as given (the driver's blending is its own), so
  # its screens cost there what they cost before: they are measured under the software renderer.
  [ "$where" = dummy ] || continue
  # GAME SHORT LONG N NAME: "main all-without-audio" instructions a frame over the N frames
  # that the script LONG runs beyond the script SHORT
  frame_cost() {
    local m0 a0 u0 m1 a1 u1
    read -r m0 a0 u0 < <(calls "$1" --script "$2" --save-dir "$work/$5-0" --display 720x1280 --no-vsync)
    read -r m1 a1 u1 < <(calls "$1" --script "$3" --save-dir "$work/$5-1" --display 720x1280 --no-vsync)
    rm -rf "$work/$5-0" "$work/$5-1"
    awk -v m0="$m0" -v m1="$m1" -v a0="$a0" -v a1="$a1" -v u0="$u0" -v u1="$u1" -v n="$4" \
      'BEGIN {printf "%.0f %.0f\n", (m1 - m0) / n, ((a1 - u1) - (a0 - u0)) / n}'
  }
  # NAME SHORT LONG N: the screen's line, its frame beside the floor (and today's game's, with
  # --before), and how many of its frames differ from the one before
  screen_line() {
    local fm fa tm ta line
    read -r fm fa < <(frame_cost "$game" "$2" "$3" "$4" "$1")
    line=$(printf '%-8s game %9d %9d, floor %8d %8d, ratio %5s %5s' "$1" "$fm" "$fa" "$bm" "$ba" \
           "$(ratio "$fm" "$bm")" "$(ratio "$fa" "$ba")")
    if [ -n "$today" ]; then
      read -r tm ta < <(frame_cost "$today" "$2" "$3" "$4" "$1")
      line="$line; today $(printf '%9d %9d, ratio %5s %5s' "$tm" "$ta" "$(ratio "$tm" "$bm")" "$(ratio "$ta" "$ba")")"
    fi
    echo "$line; $(moved "$3" "$4") of its $4 frames differ from the frame before"
  }
  echo "== per frame of every screen (callgrind; the floor: bare_list's frame of the play screen mid-turn, above)"
  echo "   instructions a frame, main thread and all threads without SDL's audio thread; ratio to the floor's"
  for screen in title turn next results shop map story boss extras help; do
    n=60; [ "$screen" = next ] && n=28   # the colour change: its 28 frames from NEXT's release
    { cat "bench/screens/$screen.script"; echo "frames $n"; } > "$work/$screen-n.script"
    screen_line "$screen" "bench/screens/$screen.script" "$work/$screen-n.script" "$n"
  done
  # A frame like the last draws nothing, so a screen at rest costs less than the floor only
  # because nothing on it changes: those screens again, while their moving parts move (each
  # script's frames from its line "# measured: N frames" on).
  echo "== per frame of the screens at rest above, while they move (bench/screens/moving/*.script; the same floor)"
  for script in bench/screens/moving/*.script; do
    screen=$(basename "$script" .script)
    n=$(sed -n 's/^# measured: \([0-9]*\) frames$/\1/p' "$script")
    sed '/^# measured: /,$d' "$script" > "$work/$screen-still.script"
    screen_line "$screen" "$work/$screen-still.script" "$PWD/$script" "$n"
  done
done

echo "=================== pacing with vsync under Xvfb, 3000 frames"
export DISPLAY=$display; unset SDL_VIDEODRIVER
"$game" --save-dir "$work/v" --display 720x1280 --frames 3000 --pacing-log "$work/game.pacing" >/dev/null
"$bare_list" "$work/mid.trace" 3000 --vsync --pacing-log "$work/bare.pacing" >/dev/null
pacing() {         # LOG: present times (ns) and the new steps each showed; the first 30 left out
  python3 - "$1" <<'PY'
import statistics, sys
rows = [tuple(map(int, l.split())) for l in open(sys.argv[1])][30:]
t = [r[0] / 1e6 for r in rows]
d = [b - a for a, b in zip(t, t[1:])]
steps = [r[1] for r in rows[1:]]
P = statistics.median(d)
refreshes = sum(max(1, round(x / P)) for x in d)
one = sum(1 for x, s in zip(d, steps) if round(x / P) <= 1 and s == 1)
off = sorted(abs(x - P) for x in d)
print("%d presents, refresh %.2f ms (median), %d refreshes, %.2f %% showing exactly one new step; "
      "present to present %.2f ms mean, %.2f ms standard deviation, 99th percentile off the refresh %.2f ms"
      % (len(t), P, refreshes, 100 * one / refreshes, statistics.mean(d), statistics.pstdev(d), off[int(len(off) * 0.99)]))
PY
}
echo "game:      $(pacing "$work/game.pacing")"
echo "bare_list: $(pacing "$work/bare.pacing")"

echo "=================== headless scripted play on the play screen"
unset DISPLAY SDL_VIDEODRIVER || true
# bench/play_screen.script as the figure has always been taken, and turns played one after
# another (each 3-pointer writes the save file: its flush to disk is in the wall time).
sed 's/^frames 6000$/frames 60000/' bench/play_screen.script > "$work/ps60k.script"
sed 's/^frames 6000$/frames 600/' bench/play_screen.script > "$work/ps600.script"
turns 5000 > "$work/h1.script"
turns 50000 > "$work/h2.script"
rate() {           # SHORT LONG FRAMES: frames a second over the frames LONG runs beyond SHORT, median of
  local r=() w=() t0 t1 t2   # 5 pairs; then the median time of SHORT's whole run, in ms
  for _ in 1 2 3 4 5; do
    t0=$(date +%s%N); "$game" --headless --script "$1" --save-dir "$work/r1" >/dev/null
    t1=$(date +%s%N); "$game" --headless --script "$2" --save-dir "$work/r2" >/dev/null
    t2=$(date +%s%N)
    r+=("$(awk -v a=$((t1 - t0)) -v b=$((t2 - t1)) -v n="$3" 'BEGIN {printf "%.0f", n / ((b - a) / 1e9)}')")
    w+=("$(( (t1 - t0) / 1000000 ))")
  done
  echo "$(printf '%s\n' "${r[@]}" | median) $(printf '%s\n' "${w[@]}" | median)"
}
read -r ps ps_whole < <(rate bench/play_screen.script "$work/ps60k.script" 54000)
read -r i1 _ _ < <(calls "$game" --headless --script "$work/ps600.script" --save-dir "$work/c1")
read -r i2 _ _ < <(calls "$game" --headless --script bench/play_screen.script --save-dir "$work/c2")
echo "bench/play_screen.script: $ps frames per second (median of 5: the 54,000 frames a 60,000-frame run has beyond a" \
     "6,000-frame one); the 6,028-frame run whole, start-up included: $(awk -v ms="$ps_whole" 'BEGIN {printf "%.0f", 6028 / (ms / 1000)}')" \
     "frames per second; $(awk -v a="$i1" -v b="$i2" 'BEGIN {printf "%.0f", (b - a) / 5400}') instructions a frame"
read -r tr _ < <(rate "$work/h1.script" "$work/h2.script" 45000)
echo "turns played one after another: $tr frames per second (median of 5, 45,000 frames beyond 5,000)"
