#!/usr/bin/env bash
# The web build's tests: the unit tests and the scenarios under node, then the site in
# headless Chromium (tests/web/browser_test.py), which leaves a phone and a desktop
# screenshot and the page's frame rate in build-web/browser/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build --tests
scripts/setup.sh chromium chromium-driver python3-selenium
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
echo "web: unit tests and scenarios under node"
ctest --test-dir build-web --output-on-failure -j"$jobs"
echo "web: the site in headless Chromium"
/usr/bin/python3 tests/web/browser_test.py build-web/site --shots build-web/browser --fps
