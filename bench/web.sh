#!/usr/bin/env bash
# The web build as a phone downloads it, beside the figures of the web build before it was
# made light (main at 2885309, measured here with these same measures and the same server):
#  1. the site's files, each as served and gzipped (-9), and the sums: what comes before the
#     title's first frame and the whole site;
#  2. the time from the navigation to the first frame over an emulated 10 Mbit/s, 40 ms link
#     (headless Chromium as a large Android phone, a fresh profile each run; median of 5);
#  3. Lighthouse's mobile audit (slow 4G, a 4x slower CPU): its four scores, speed index,
#     total blocking time and time to interactive for every run, and the median run by
#     performance (3 runs, or --runs N). Lighthouse is installed, pinned, into build-web/bench/
#     (npm, the one time; never into the system, never by CI).
#  With --trace, instead: the page's long tasks at a 4x slower CPU in Chromium's own trace and
#  the calls that hold them (bench/web_trace.py), on a build that keeps its functions' names
#  (build-web-names/).
# Usage: bench/web.sh [--no-lighthouse] [--runs N] [--trace]
set -euo pipefail
cd "$(dirname "$0")/.."
lighthouse=1
runs=3
trace=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-lighthouse) lighthouse=0 ;;
    --trace) trace=1 ;;
    --runs)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 50 ] ||
        { echo "bench/web.sh: --runs takes a count (1-50)" >&2; exit 2; }
      runs=$2; shift ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) echo "bench/web.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
scripts/web.sh --build >/dev/null
if [ "$trace" = 1 ]; then
  scripts/setup.sh chromium chromium-driver python3-selenium >/dev/null
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  names=build-web-names
  jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
  emcmake cmake -S . -B "$names" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs \
    -DVELMORA_WEB_PREFIX="${VELMORA_WEB_DEPS:-$PWD/build-web/deps}/prefix" >/dev/null
  cmake --build "$names" -j"$jobs" --target velmora_site >/dev/null
  echo "== long tasks at a 4x slower CPU ($runs runs; times in ms, each call with what it called)"
  exec /usr/bin/python3 bench/web_trace.py "$names/site" --runs "$runs"
fi
scripts/setup.sh chromium chromium-driver python3-selenium >/dev/null
site=$PWD/build-web/site
out=$PWD/build-web/bench
mkdir -p "$out"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

echo "== load over 10 Mbit/s, 40 ms (5 runs)"
/usr/bin/python3 bench/web_load.py "$site" --runs 5 > "$out/load.json"

echo "== the site's files (bytes as served, gzip -9; * before the first frame)"
/usr/bin/python3 - "$site" "$out/load.json" <<'PY'
import gzip, json, os, statistics, sys
site, runs = sys.argv[1], json.load(open(sys.argv[2]))
before = set(runs[0]["files_before"]) | {"index.html"}
rows, tb, tg, bb, bg = [], 0, 0, 0, 0
for root, _, files in os.walk(site):
    for f in files:
        p = os.path.join(root, f)
        rel = os.path.relpath(p, site)
        data = open(p, "rb").read()
        g = len(gzip.compress(data, 9))
        rows.append((rel, len(data), g, rel in before))
        tb += len(data); tg += g
        if rel in before:
            bb += len(data); bg += g
for rel, n, g, b in sorted(rows):
    print("  %s %-34s %9d %9d" % ("*" if b else " ", rel, n, g))
print("  before the first frame: %d bytes, %d gzipped (%.2f MB; the goal 1.5 MB)" % (bb, bg, bg / 1e6))
print("  the whole site:         %d bytes, %d gzipped (%.2f MB; the goal 2.0 MB)" % (tb, tg, tg / 1e6))
print("  before:                 8175209 bytes, 5389582 gzipped, all of it before the title (velmora.wasm 7.1 MB)")
ms = statistics.median(r["first_frame_ms"] for r in runs)
print("== first frame over 10 Mbit/s, 40 ms: median %.0f ms of %s (the goal 2500 ms; before: 4771 ms)"
      % (ms, ", ".join("%.0f" % r["first_frame_ms"] for r in runs)))
print("   on the wire: %d bytes before it, %d in all (median)" % (
    statistics.median(r["before"] for r in runs), statistics.median(r["total"] for r in runs)))
PY

[ "$lighthouse" = 1 ] || exit 0
echo "== Lighthouse 12.2.3, mobile ($runs runs; the machine: $(uptime | sed 's/.*load/load/'))"
lh=$out/lighthouse
command -v npm >/dev/null || { echo "bench/web.sh: Lighthouse needs npm (node's package manager)"; exit 1; }
if [ ! -x "$lh/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$lh"
  (cd "$lh" && echo '{"private": true}' > package.json && npm install --no-audit --no-fund --save-exact lighthouse@12.2.3 >/dev/null)
fi
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 scripts/web_serve.py "$site" --port "$port" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 1
for i in $(seq "$runs"); do
  profile=$(mktemp -d)
  CHROME_PATH=/usr/bin/chromium "$lh/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" --quiet \
    --only-categories=performance,accessibility,best-practices,seo --output=json --output-path="$out/lighthouse-$i.json" \
    --chrome-flags="--headless=new --no-sandbox --user-data-dir=$profile --disable-background-networking --disable-component-update" \
    >/dev/null 2>"$out/lighthouse-$i.log" || { tail -5 "$out/lighthouse-$i.log"; exit 1; }
  rm -rf "$profile"
done
/usr/bin/python3 - "$out" "$runs" <<'PY'
import json, sys
runs = [json.load(open("%s/lighthouse-%d.json" % (sys.argv[1], i))) for i in range(1, int(sys.argv[2]) + 1)]
def figures(r):
    c, a = r["categories"], r["audits"]
    return (c["performance"]["score"], c["accessibility"]["score"], c["best-practices"]["score"], c["seo"]["score"],
            a["speed-index"]["numericValue"] / 1000, a["total-blocking-time"]["numericValue"],
            a["interactive"]["numericValue"] / 1000, a["total-byte-weight"]["numericValue"] / 1024)
line = ("performance %.2f, accessibility %.2f, best practices %.2f, SEO %.2f; speed index %.1f s,"
        " blocking %.0f ms, interactive %.1f s, %.0f KiB")
for r in runs:
    long = ", ".join("%.0f" % t["duration"] for t in r["audits"]["long-tasks"]["details"].get("items", []))
    print("  " + line % figures(r) + "; long tasks " + (long or "none") + " ms")
all_runs = sorted((figures(r) for r in runs), key=lambda f: f[0])
print("  median run: " + line % all_runs[len(all_runs) // 2])
print("  before:     performance 0.75-0.86, accessibility 0.79, best practices 0.96, SEO 0.90; speed index 9.4-11.7 s,"
      " interactive 28.1 s, 5249 KiB")
print("  before the start was spread over tasks (main at 077884b, 16 runs beside it): performance 0.77-0.97"
      " (0.77 once, its largest paint taken for the game's download), blocking 158-425 ms, speed index 2.1-2.9 s")
print("  the goals:  performance >= 0.95, the other three 1.00")
for r in runs[:1]:
    for cat in ("accessibility", "best-practices", "seo", "performance"):
        for ref in r["categories"][cat]["auditRefs"]:
            a = r["audits"][ref["id"]]
            if ref.get("weight", 0) > 0 and a.get("score") is not None and a["score"] < 1:
                print("  below 1 in %s: %s (%s)" % (cat, a["id"], a.get("displayValue", a["score"])))
PY
