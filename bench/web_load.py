#!/usr/bin/python3
"""The web build's load as a phone sees it, for bench/web.sh: the site served gzipped
(scripts/web_serve.py), headless Chromium as a large Android phone over an emulated
10 Mbit/s, 40 ms link, a fresh profile each run. Prints, as JSON, for every run the time
from the navigation to the game's first frame and the bytes on the wire before it and in all
(the sounds included), and which files came before the first frame.

Usage: web_load.py SITE_DIR [--runs N]
"""
import argparse
import json
import os
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import browser_test as bt  # noqa: E402


def one_run(url, site):
    profile = tempfile.mkdtemp(prefix="velmora-bench-")
    d = bt.chromium(profile, bt.ANDROID)
    try:
        page = bt.Page(d, bt.ANDROID)
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", bt.LINK)
        page.open(url)
        sounds = len(os.listdir(os.path.join(site, "sounds")))
        page.wait(lambda: bt.sound_state(page)["arrived"] == sounds, 60, "every sound")
        f = bt.load_figures(page)
        f["files_before"] = page.js("""
            var first = performance.getEntriesByName('velmora-first-frame')[0].startTime;
            return performance.getEntriesByType('resource').filter(function (e) { return e.responseEnd <= first; })
                .map(function (e) { return new URL(e.name).pathname.slice(1); });""")
        return f
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()
    site = os.path.abspath(a.site)
    server, url = bt.serve(site)
    try:
        runs = [one_run(url, site) for _ in range(max(1, min(a.runs, 50)))]
    finally:
        server.shutdown()
    print(json.dumps(runs))


if __name__ == "__main__":
    main()
