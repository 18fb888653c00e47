#!/usr/bin/env bash
# Every frame the game presents in its window under SDL's dummy driver (which writes each
# present out as a picture, SDL_VIDEO_DUMMY_SAVE_FRAMES), beside another build's: how many
# of them differ, byte for byte.
# Usage: bench/frames_against.sh GAME OTHER_GAME SCRIPT [EXTRA_FRAMES [WxH]]
#   e.g. bench/frames_against.sh build-bench/velmora build-bench/before-COMMIT/build/velmora bench/screens/map.script 60
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: bench/frames_against.sh GAME OTHER_GAME SCRIPT [EXTRA_FRAMES [WxH]]" >&2; exit 2; }
ours=$(realpath "$1") theirs=$(realpath "$2") script=$(realpath "$3") extra=${4:-0} size=${5:-720x1280}
w=$(mktemp -d)
trap 'rm -rf "$w"' EXIT
{ cat "$script"; echo "frames $extra"; } > "$w/s.script"
for who in ours theirs; do
  mkdir -p "$w/$who"
  (cd "$w/$who" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
     "${!who}" --script "$w/s.script" --save-dir "$w/save-$who" --display "$size" --no-vsync >/dev/null 2>&1 || true)
  (cd "$w/$who" && { md5sum SDL_window*.bmp 2>/dev/null || true; } > "../$who.md5" && rm -f SDL_window*.bmp)
done
differ=$(diff "$w/ours.md5" "$w/theirs.md5" | grep -c '^<' || true)
echo "$(basename "$script") at $size: $(wc -l < "$w/ours.md5") frames presented, the other $(wc -l < "$w/theirs.md5"); $differ differ"
