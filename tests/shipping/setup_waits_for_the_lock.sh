#!/usr/bin/env bash
# scripts/setup.sh against a package manager whose locks another program holds, played by
# stand-ins for apt-get, dpkg-query and sudo: every apt-get waits for the dpkg lock with a
# time limit (DPkg::Lock::Timeout), an update that finds the package lists locked is tried
# again until the limit and then gives up with apt's own words, and any other failure stops
# it at once.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
[ "${!#}" = velmora-missing-package ] && exit 1
echo -n "install ok installed"
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$LOG"
if [[ " $* " == *" update "* ]]; then
  n=$(cat "$COUNT" 2>/dev/null || echo 0)
  echo $((n + 1)) >"$COUNT"
  if [ "$n" -lt "$LOCKED" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
  fi
  [ -z "${BROKEN:-}" ] || { echo "E: The repository is not signed." >&2; exit 100; }
fi
exit 0
FAKE
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*
failed=0
fail() { echo "FAILED: $*"; failed=1; }

run() {   # run LOCKED WAIT: setup.sh with the lists locked for LOCKED updates
  rm -f "$work/log" "$work/count"
  PATH="$work/bin:$PATH" BROKEN="${BROKEN:-}" LOG="$work/log" COUNT="$work/count" LOCKED="$1" VELMORA_APT_LOCK_WAIT="$2" \
    "$root/scripts/setup.sh" velmora-missing-package >"$work/out" 2>&1
}

run 2 30
rc=$?
[ $rc -eq 0 ] || fail "two locked updates, then a free one: exit $rc ($(cat "$work/out"))"
[ "$(grep -c ' update' "$work/log")" -eq 3 ] || fail "the update was not tried until the lists were free: $(cat "$work/log")"
grep -q "^-o DPkg::Lock::Timeout=30 install -y -qq --no-install-recommends .*velmora-missing-package" "$work/log" ||
  fail "the install does not wait for the dpkg lock: $(cat "$work/log")"
[ "$(grep -vc '^-o DPkg::Lock::Timeout=30 ' "$work/log")" -eq 0 ] || fail "an apt-get without the time limit: $(cat "$work/log")"
grep -q "waiting for it, at most 30 s" "$work/out" || fail "no word of the wait: $(cat "$work/out")"

start=$SECONDS
run 1000000 3
rc=$?
[ $rc -ne 0 ] || fail "lists locked for good: setup.sh went on"
[ $((SECONDS - start)) -lt 30 ] || fail "lists locked for good: no end to the wait"
grep -q "Could not get lock /var/lib/apt/lists/lock" "$work/out" || fail "the giving up does not say why: $(cat "$work/out")"
! grep -q " install " "$work/log" || fail "an install after the update failed"

BROKEN=1 run 0 30
rc=$?
[ $rc -ne 0 ] || fail "an update that fails for another reason: setup.sh went on"
[ "$(grep -c ' update' "$work/log")" -eq 1 ] || fail "an update that fails for another reason was tried again"
grep -q "not signed" "$work/out" || fail "the failure is not told: $(cat "$work/out")"

[ $failed -eq 0 ] && echo "setup waits for the lock: ok"
exit $failed
