#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's own sources: SDL2, SDL2_ttf,
# SDL2_image, SDL2_mixer and FreeType, statically, with Emscripten, into
# build-web/deps/prefix (or $VELMORA_WEB_DEPS/prefix). Emscripten's own SDL2 "ports" would
# download sources, so they are never used.
#
# Built for size, since a phone downloads all of it before the title shows: -Oz and LTO
# (the game's link then drops whatever it does not call), and only what the game uses:
# SDL2_image reads SVG (and writes PNG), SDL2_mixer decodes Ogg Vorbis with its bundled
# decoder (the web's sounds are Vorbis), SDL2_ttf lays out without HarfBuzz (the game's
# texts are Latin and need no shaping; the kerning of its fonts travels in their 'kern'
# tables, cmake/web_fonts.py).
#
# The sources come through `apt-get source`, with deb-src entries made from the machine's
# own deb entries and kept in the build folder (the user's apt configuration is left as it
# was). The build runs once: a stamp holds a hash of this script and of the compiler's
# version, and while it matches the call returns at once.
#
# Usage: scripts/web_libs.sh          (expects emscripten, dpkg-dev, cmake, pkg-config)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=${VELMORA_WEB_DEPS:-$root/build-web/deps}
prefix=$deps/prefix
jobs=${VELMORA_JOBS:-8}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

key="$(sha256sum "$0" | cut -c1-16) $(emcc --version 2>/dev/null | head -1)"
if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$key" ]; then
  exit 0
fi

echo "web: building the libraries (once; later builds reuse $prefix)"
rm -rf "$prefix" "$deps/build"
mkdir -p "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/apt/sources.list.d" "$deps/src" "$deps/build" "$prefix"

# --- Sources -------------------------------------------------------------------------
# deb-src twins of every deb entry the machine has, in one-line and deb822 form.
apt_dir=$deps/apt
: > "$apt_dir/sources.list"
rm -f "$apt_dir"/sources.list.d/*
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >> "$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk '/^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) { print "Types: deb-src"; next } }
       { print }' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_opts[@]}" -qq update
packages=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype)
cd "$deps/src"
rm -rf -- */
apt-get "${apt_opts[@]}" -qq source "${packages[@]}" >/dev/null
src_of() { ls -d "$deps/src/$1"-[0-9]*/ | head -1; }
version_of() { basename "$(src_of "$1")" | sed -E "s/^$1-//; s/[+~].*//"; }

# --- Build -------------------------------------------------------------------------------
flags="-Oz -flto"
# emcmake would run configure checks under node with a threads flag node 20 refuses, and
# node 20's fetch makes Emscripten's loader try to fetch local files.
cmake_common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release
              -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
              -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
              "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
              -DCMAKE_C_FLAGS_RELEASE="$flags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$flags -DNDEBUG")
build() {   # name source-dir cmake-options...
  local name=$1 src=$2; shift 2
  echo "web: $name"
  emcmake cmake -S "$src" -B "$deps/build/$name" "${cmake_common[@]}" "$@" > "$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j"$jobs" >> "$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log"; exit 1; }
  cmake --install "$deps/build/$name" >> "$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log"; exit 1; }
}

# No YUV formats (the game has no video): the renderer then compiles 6 shaders at its start,
# not 16, which is most of the canvas's start on a phone.
build sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0
build freetype "$(src_of freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(src_of libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build sdl2_image "$(src_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
build sdl2_mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF

# --- pkg-config files --------------------------------------------------------------------
# Static builds of the add-on libraries install none; the game finds all six through these.
pc=$prefix/lib/pkgconfig
mkdir -p "$pc"
write_pc() {   # name version requires libs cflags (kept when the library installed its own)
  [ -f "$pc/$1.pc" ] && return 0
  cat > "$pc/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 for the web, built from Debian's sources
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: $5
EOF
}
sdl_inc='-I${includedir}/SDL2'
write_pc sdl2 "$(version_of libsdl2)" "" "-lSDL2" "$sdl_inc"
write_pc freetype2 "$(version_of freetype)" "" "-lfreetype" '-I${includedir}/freetype2'
write_pc SDL2_ttf "$(version_of libsdl2-ttf)" "sdl2 freetype2" "-lSDL2_ttf" "$sdl_inc"
write_pc SDL2_image "$(version_of libsdl2-image)" "sdl2" "-lSDL2_image" "$sdl_inc"
write_pc SDL2_mixer "$(version_of libsdl2-mixer)" "sdl2" "-lSDL2_mixer" "$sdl_inc"
for lib in SDL2 SDL2_ttf SDL2_image SDL2_mixer freetype; do
  [ -f "$prefix/lib/lib$lib.a" ] || { echo "web: lib$lib.a was not built"; exit 1; }
done
echo "$key" > "$prefix/.built"
echo "web: libraries ready in $prefix"
