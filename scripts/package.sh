#!/usr/bin/env bash
# The game as a desktop user gets it: builds the Debian package, checks the launcher and the
# AppStream entry, installs the package with apt, runs the installed game (--version, the
# launcher's command under Xvfb with the window's icon, the smoke run), removes it again and
# checks that nothing of it is left under /usr. Also checks that `cmake --install` to a
# prefix of its own gives a game that runs from there.
# Needs root (it installs and removes the package velmora on this machine).
set -euo pipefail
cd "$(dirname "$0")/.."
# (xdg-utils, which the package recommends, before the look at /usr: installing the package
# then adds nothing else, and removing it must leave nothing.)
scripts/setup.sh dpkg-dev file desktop-file-utils appstream xvfb xauth x11-utils xdotool imagemagick xdg-utils
[ "$(id -u)" -eq 0 ] || { echo "package: run as root, it installs the package"; exit 1; }
if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q "install ok installed"; then
  echo "package: velmora is installed already; remove it first (apt-get purge velmora)"
  exit 1
fi

passed=0
check() {   # check WHAT COMMAND...: runs the command, stops the script if it fails
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
    passed=$((passed + 1))
  else
    echo "FAILED: $what"
    echo "package: $passed passed, 1 failed"
    exit 1
  fi
}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target velmora
rm -f build/velmora_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/velmora_*.deb)
want_version=$(build/velmora --version)
echo "built $deb ($want_version)"

# What the package holds and needs.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 fonts-league-spartan fonts-open-sans; do
  check "the package depends on $p" grep -q "\b$p\b" <<<"$depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
check "the package recommends xdg-utils (its links open with xdg-open)" grep -q "\bxdg-utils\b" <<<"$recommends"
for f in ./usr/bin/velmora ./usr/share/applications/velmora.desktop ./usr/share/doc/velmora/copyright \
         ./usr/share/icons/hicolor/scalable/apps/velmora.svg ./usr/share/metainfo/game.velmora.velmora.metainfo.xml; do
  check "the package holds $f" grep -qx "$f" <<<"$contents"
done
check "the package holds no copies of the fonts" bash -c '! grep -E "\.(otf|ttf)$" <<<"$1"' _ "$contents"
check "its copyright file is in Debian's machine-readable format" \
  bash -c 'dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/doc/velmora/copyright |
           head -1 | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"' _ "$deb"

# A prefix of our own: the game runs from it with the fonts installed beside it.
prefix=$(mktemp -d)
cmake --install build --prefix "$prefix" >/dev/null
check "cmake --install puts the launcher, icon and AppStream entry under the prefix" \
  test -f "$prefix/share/applications/velmora.desktop" -a -f "$prefix/share/icons/hicolor/scalable/apps/velmora.svg" \
       -a -f "$prefix/share/metainfo/game.velmora.velmora.metainfo.xml" -a -f "$prefix/share/velmora/fonts/OpenSans-Regular.ttf"
# Run from inside the prefix, a temporary folder: the script's screenshot lands there and goes
# with it, never into the checkout.
check "the game runs headless from the prefix" \
  bash -c 'cd "$1" && "$1/bin/velmora" --headless --script "$2" --save-dir "$1/save" --display 720x1280' \
  _ "$prefix" "$PWD/tests/smoke/title.script"
rm -rf "$prefix"

# Install, run, remove.
before=$(mktemp) after=$(mktemp)
find /usr -xdev | sort >"$before"
# A failed check still takes the package off the machine again.
trap 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velmora >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
check "the launcher passes desktop-file-validate" desktop-file-validate /usr/share/applications/velmora.desktop
check "the AppStream entry passes appstreamcli validate" \
  appstreamcli validate --no-net /usr/share/metainfo/game.velmora.velmora.metainfo.xml
check "the installed game is on the PATH as /usr/bin/velmora" test "$(command -v velmora)" = /usr/bin/velmora
check "/usr/bin/velmora --version prints $want_version" test "$(/usr/bin/velmora --version)" = "$want_version"

# The launcher's own command, in a window: its icon and its name are the game's.
launch=$(sed -n 's/^Exec=//p' /usr/share/applications/velmora.desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' /usr/share/applications/velmora.desktop)
save=$(mktemp -d)
cat >build/window-props.sh <<EOF
#!/usr/bin/env bash
SDL_AUDIODRIVER=dummy $launch --save-dir "$save" --frames 600 >/dev/null &
game=\$!
for i in \$(seq 100); do
  wid=\$(xdotool search --classname '^$wm_class\$' 2>/dev/null | head -1)
  [ -n "\$wid" ] && break
  sleep 0.1
done
[ -n "\$wid" ] && xprop -id "\$wid" WM_CLASS _NET_WM_NAME _NET_WM_ICON | head -c 300
kill \$game 2>/dev/null
wait \$game 2>/dev/null
true
EOF
chmod +x build/window-props.sh
props=$(xvfb-run -a -s "-screen 0 800x1400x24" build/window-props.sh)
rm -rf "$save"
echo "$props" | head -3
check "the window is named VELMORA" grep -q '_NET_WM_NAME(UTF8_STRING) = "VELMORA"' <<<"$props"
check "the window's class is the launcher's StartupWMClass" grep -q "WM_CLASS(STRING) = \"$wm_class\"" <<<"$props"
check "the window carries the game's icon" grep -q "_NET_WM_ICON(CARDINAL) = .*Icon (128 x 128)" <<<"$props"

check "the smoke run passes with the installed game" scripts/smoke.sh /usr/bin/velmora

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq velmora >/dev/null
find /usr -xdev | sort >"$after"
left=$(comm -13 "$before" "$after")
[ -z "$left" ] || echo "left under /usr: $left"
check "removing the package leaves no file under /usr" test -z "$left"
check "and takes every file it installed" test ! -e /usr/bin/velmora -a ! -e /usr/share/applications/velmora.desktop
rm -f "$before" "$after"
echo "package: $passed passed, 0 failed"
