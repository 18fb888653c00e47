#!/usr/bin/env bash
# The README's commands as a reader on a fresh machine meets them: the install commands run in
# a root shell as they are (no bare sudo, which a root shell may not have, and the text says
# "as root, or with sudo"); every option the program's --help names is in the README; and the
# web build's test option is named.
# Usage: readme_commands.sh VELMORA_BINARY
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
readme="$root/README.md"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# The Install section, up to the next heading.
install=$(awk '/^## Install/{on=1; next} /^## /{on=0} on' "$readme")
[ -n "$install" ] || fail "the README has no Install section"
grep -q "as root, or with sudo" <<<"$install" || fail "the Install section does not say \"as root, or with sudo\""
bare=$(grep -nE '^[[:space:]]*(\(.*\)[[:space:]]*)?sudo ' <<<"$install")
[ -z "$bare" ] || fail "install commands that start with sudo: $bare"

for option in $("$1" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" "$readme" || fail "the README does not name $option"
done
grep -q -- "scripts/web.sh --tests" "$readme" || fail "the README does not name scripts/web.sh --tests"

[ $failed -eq 0 ] && echo "README commands: ok"
exit $failed
