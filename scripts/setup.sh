#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when they are missing.
# Usage: scripts/setup.sh [extra packages...]
#
# Another program may hold the package manager's locks (an unattended upgrade, a software
# centre): apt-get waits for the dpkg lock for up to VELMORA_APT_LOCK_WAIT seconds (default
# 600) with apt's DPkg::Lock::Timeout, and an update that finds the package lists locked,
# which that option does not cover, is tried again until the same time is up.
set -euo pipefail
packages=(build-essential cmake pkg-config
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libflac-dev
          libgtest-dev googletest nlohmann-json3-dev fonts-league-spartan fonts-open-sans python3 "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  wait_s="${VELMORA_APT_LOCK_WAIT:-600}"
  apt_get() { $sudo_cmd env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -o DPkg::Lock::Timeout="$wait_s" "$@"; }
  deadline=$((SECONDS + wait_s))
  told=""
  until out=$(apt_get update -qq 2>&1); do
    if ! grep -q "Could not get lock" <<<"$out" || [ $SECONDS -ge $deadline ]; then
      echo "$out" >&2
      exit 1
    fi
    [ -n "$told" ] || echo "setup: another program holds the package lists; waiting for it, at most ${wait_s} s"
    told=1
    sleep 2
  done
  [ -z "$out" ] || echo "$out"
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
