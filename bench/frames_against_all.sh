#!/usr/bin/env bash
# bench/frames_against.sh over many scripts at once, the scenarios as their tests run them:
# each case of a table beside a script (NAME.cases), each of its "# args:" lines, its prepared
# save file (NAME.ini) and settings (NAME.settings.ini). Every frame the game presents under
# SDL's dummy driver beside another build's, byte for byte; a line a run, then the sum.
# A script that draws something at random without a "seed" line differs from itself run to
# run (tests/scenarios/save_out_of_range.script): give it one.
# Usage: bench/frames_against_all.sh GAME OTHER_GAME SCRIPT...
#   e.g. bench/frames_against_all.sh build-bench/velmora build-bench/before-COMMIT/build/velmora tests/scenarios/*.script
set -uo pipefail
[ $# -ge 3 ] || { echo "usage: bench/frames_against_all.sh GAME OTHER_GAME SCRIPT..." >&2; exit 2; }
ours=$(realpath "$1") theirs=$(realpath "$2"); shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total=0 bad=0
run_one() {        # SCRIPT LABEL ARGS BASE
  local script=$1 label=$2 args=$3 base=$4 w who n1 n2 d
  w=$(mktemp -d "$work/run.XXXX")
  for who in ours theirs; do
    mkdir -p "$w/$who" "$w/save-$who"
    if [ -f "$base.ini" ]; then cp "$base.ini" "$w/save-$who/savedata.ini"; fi
    if [ -f "$base.settings.ini" ]; then cp "$base.settings.ini" "$w/save-$who/settings.ini"; fi
    # shellcheck disable=SC2086
    (cd "$w/$who" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
       "${!who}" --script "$script" --save-dir "$w/save-$who" --display 720x1280 --no-vsync $args >/dev/null 2>&1 || true)
    (cd "$w/$who" && { md5sum SDL_window*.bmp 2>/dev/null || true; } > "../$who.md5" && rm -f SDL_window*.bmp)
  done
  n1=$(wc -l < "$w/ours.md5"); n2=$(wc -l < "$w/theirs.md5")
  d=$(diff "$w/ours.md5" "$w/theirs.md5" | grep -c '^<' || true)
  echo "$label: $n1 frames presented, the other $n2; $d differ"
  total=$((total + n1))
  if [ "$d" != 0 ] || [ "$n1" != "$n2" ]; then bad=$((bad + 1)); fi
  rm -rf "$w"
}
for s in "$@"; do
  s=$(realpath "$s"); base=${s%.script}; name=$(basename "$base")
  argl=$(head -8 "$s" | sed -n 's/^# args: //p')
  runs=()
  if [ -f "$base.cases" ]; then
    while read -r case rest; do
      [[ "$case" =~ ^[A-Za-z0-9_] ]] || continue
      e="$work/$name.$case.script"
      # The case's VAR=VALUE words (quoted as a shell would) in place of the script's @VAR@s.
      python3 - "$s" "$e" "$rest" <<'PY'
import shlex, sys
src, dst, words = sys.argv[1:]
text = open(src).read()
for w in shlex.split(words):
    k, v = w.split("=", 1)
    text = text.replace("@" + k + "@", v)
open(dst, "w").write(text)
PY
      runs+=("$e|$name.$case")
    done < "$base.cases"
  else
    runs+=("$s|$name")
  fi
  for r in "${runs[@]}"; do
    while IFS= read -r a; do run_one "${r%%|*}" "${r#*|}${a:+ [$a]}" "$a" "$base"; done <<< "$argl"
  done
done
echo "all: $total frames presented; $bad runs differ"
[ "$bad" = 0 ]
