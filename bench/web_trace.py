#!/usr/bin/python3
"""The page's long tasks as Chromium's performance trace shows them, for bench/web.sh --trace:
the site served gzipped (scripts/web_serve.py), headless Chromium started as Lighthouse starts
it, as Lighthouse's phone, with its CPU slowed down 4x (as Lighthouse's mobile audit slows it;
Lighthouse itself runs the page at full speed and counts each task four times as long, twice as
long where the task lays the page out), a fresh profile each run.
For every task of the page's main thread that ran 50 ms or more in the first seconds: its start
(from the navigation), its length, the browser's own work in it (the compositor's commit, which
waits for the drawing of the canvas, layout, ...), and the calls that held it, each with what
it called, from the trace's sampled CPU profile.

The function names of the WebAssembly are there only in a build that keeps them: bench/web.sh
--trace makes one in build-web-names/ (the linker's --profiling-funcs; the code is otherwise
the same).

Usage: web_trace.py SITE_DIR [--runs N] [--seconds S] [--min MS] [--least MS] [--cpu N] [--link]
"""
import argparse
import collections
import json
import os
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
import browser_test as bt  # noqa: E402

CATEGORIES = ",".join(["devtools.timeline", "disabled-by-default-devtools.timeline", "v8.execute",
                       "disabled-by-default-v8.cpu_profiler", "blink.user_timing"])


# Lighthouse's phone (its mobile screen emulation) and the flags its Chrome runs with
# (chrome-launcher's), so that the tasks are the ones its audit sees.
PHONE = dict(width=412, height=823, deviceScaleFactor=1.75, mobile=True, touch=True)
FLAGS = ["--headless=new", "--disable-extensions", "--disable-component-extensions-with-background-pages",
         "--disable-background-networking", "--disable-component-update", "--disable-client-side-phishing-detection",
         "--disable-sync", "--metrics-recording-only", "--disable-default-apps", "--mute-audio",
         "--no-default-browser-check", "--no-first-run", "--disable-backgrounding-occluded-windows",
         "--disable-renderer-backgrounding", "--disable-background-timer-throttling", "--disable-ipc-flooding-protection",
         "--password-store=basic", "--use-mock-keychain", "--disable-hang-monitor", "--disable-prompt-on-repost",
         "--disable-domain-reliability"]


def traced_chromium(profile):
    """Chromium as Lighthouse starts it, with chromedriver collecting the trace of the whole
    session."""
    o = bt.webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for f in FLAGS + ["--user-data-dir=" + profile, "--window-size=%d,%d" % (PHONE["width"], PHONE["height"])]:
        o.add_argument(f)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")   # Chromium's sandbox refuses to run as root
    o.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    o.add_experimental_option("perfLoggingPrefs", {
        "enableNetwork": False, "enablePage": False, "traceCategories": CATEGORIES,
        "bufferUsageReportingInterval": 1000})
    d = bt.webdriver.Chrome(service=bt.Service("/usr/bin/chromedriver"), options=o)
    d.set_script_timeout(60)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": PHONE["width"], "height": PHONE["height"],
        "deviceScaleFactor": PHONE["deviceScaleFactor"], "mobile": True})
    d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return d


BROWSER_WORK = ("Commit", "Layout", "UpdateLayoutTree", "Paint", "PrePaint", "Layerize", "ParseHTML",
                "EvaluateScript", "v8.compile", "v8.compileModule", "v8.wasm.compileConsume", "MajorGC", "MinorGC")


def one_run(url, seconds, link, cpu):
    profile = tempfile.mkdtemp(prefix="velmora-trace-")
    d = traced_chromium(profile)
    try:
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": cpu})
        if link:
            d.execute_cdp_cmd("Network.enable", {})
            d.execute_cdp_cmd("Network.emulateNetworkConditions", bt.LINK)
        page = bt.Page(d, PHONE)
        page.open(url)
        first = page.js("return performance.getEntriesByName('velmora-first-frame')[0].startTime")
        time.sleep(seconds)
        events = []
        for entry in d.get_log("performance"):
            m = json.loads(entry["message"])["message"]
            if m["method"] == "Tracing.dataCollected":
                # chromedriver hands on the trace's events one a message
                p = m["params"]
                events.extend(p["value"] if isinstance(p.get("value"), list) else [p])
        return events, first
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


def analyse(events, first_ms, least_task):
    # The page's renderer main thread: the one that marked the first frame.
    mark = [e for e in events if e.get("name") == "velmora-first-frame"]
    if not mark:
        raise SystemExit("web_trace: no first frame in the trace")
    pid, tid = mark[0]["pid"], mark[0]["tid"]
    nav = [e for e in events if e.get("name") == "navigationStart" and e["pid"] == pid]
    t0 = min(e["ts"] for e in nav) if nav else mark[0]["ts"] - first_ms * 1000
    tasks = [e for e in events if e.get("name") == "RunTask" and e["pid"] == pid and e["tid"] == tid
             and e.get("ph") == "X" and e.get("dur", 0) >= least_task * 1000]
    # The sampled profile of that thread (its chunks come from the profiler's own thread).
    nodes, samples, clock = {}, [], {}
    for e in events:
        if e.get("name") == "Profile" and e["pid"] == pid and e["tid"] == tid:
            clock[e["id"]] = e["args"]["data"]["startTime"]
    for e in events:
        if e.get("name") != "ProfileChunk" or e["pid"] != pid or e.get("id") not in clock:
            continue
        data = e["args"]["data"]
        cpu = data.get("cpuProfile", {})
        for n in cpu.get("nodes", []):
            cf = n["callFrame"]
            nodes[(e["id"], n["id"])] = (cf.get("functionName") or "(anonymous)", n.get("parent"))
        for sid, delta in zip(cpu.get("samples", []), data.get("timeDeltas", [])):
            clock[e["id"]] += delta
            samples.append((clock[e["id"]], e["id"], sid))
    samples.sort()
    out = []
    for t in sorted(tasks, key=lambda e: e["ts"]):
        inside = [(pr, sid) for ts, pr, sid in samples if t["ts"] <= ts < t["ts"] + t["dur"]]
        step = t["dur"] / max(1, len(inside)) / 1000
        tree = {}   # name -> [ms, children]
        for pr, sid in inside:
            path, n = [], sid
            while (pr, n) in nodes:
                path.append(nodes[(pr, n)][0])
                n = nodes[(pr, n)][1]
            level = tree
            for name in reversed(path):
                node = level.setdefault(short(name), [0.0, {}])
                node[0] += step
                level = node[1]
        # The browser's own work in it, beside the script's: the compositor's commit, layout, ...
        own = collections.Counter()
        for e in events:
            if (e["pid"] == pid and e["tid"] == tid and e.get("ph") == "X" and e.get("name") in BROWSER_WORK
                    and t["ts"] <= e["ts"] < t["ts"] + t["dur"]):
                own[e["name"]] += e.get("dur", 0) / 1000
        out.append({"start_ms": (t["ts"] - t0) / 1000, "ms": t["dur"] / 1000, "tree": tree, "browser": own})
    return out


def short(name):
    """A C++ function's name without its parameters and templates' arguments."""
    depth, kept = 0, ""
    for c in name:
        if c == "<":
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            kept += c
    i = kept.find("(", 1)
    return kept[:i] if i > 0 and not kept.startswith("(") else kept


def show(tree, least, indent="    "):
    """The calls of a task, each with its time and what it called, down to `least` ms; a call
    that spends nearly all of its time in one other goes on its line."""
    for name, (ms, children) in sorted(tree.items(), key=lambda kv: -kv[1][0]):
        if ms < least:
            continue
        chain = [name]
        while len(children) == 1 or (children and max(c[0] for c in children.values()) >= ms - least / 2):
            (n, (cms, cc)) = max(children.items(), key=lambda kv: kv[1][0])
            if cms < ms - least / 2:
                break
            chain.append(n)
            children = cc
        print("%s%5.0f  %s" % (indent, ms, " > ".join(chain)))
        show(children, least, indent + "  ")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=4, help="how long after the first frame to trace")
    ap.add_argument("--least", type=float, default=5, help="the shortest call shown, in ms")
    ap.add_argument("--min", type=float, default=50, help="the shortest task shown, in ms")
    ap.add_argument("--link", action="store_true", help="over the emulated 10 Mbit/s, 40 ms link")
    ap.add_argument("--cpu", type=float, default=4, help="how many times slower the CPU is")
    a = ap.parse_args()
    for name, lo, hi in (("runs", 1, 20), ("seconds", 0, 60), ("least", 0, 1000), ("min", 0, 10000), ("cpu", 1, 20)):
        if not lo <= getattr(a, name) <= hi:
            ap.error("--%s takes %g to %g" % (name, lo, hi))
    site = os.path.abspath(a.site)
    server, url = bt.serve(site)
    try:
        for run in range(a.runs):
            events, first = one_run(url, a.seconds, a.link, a.cpu)
            tasks = analyse(events, first, a.min)
            print("run %d: first frame at %.0f ms; tasks of %.0f ms or more: %d, %.0f ms in all, %.0f ms beyond 50 each"
                  % (run + 1, first, a.min, len(tasks), sum(t["ms"] for t in tasks),
                     sum(max(0, t["ms"] - 50) for t in tasks)))
            for t in tasks:
                print("  task at %7.0f ms: %5.0f ms" % (t["start_ms"], t["ms"]))
                if t["browser"]:
                    print("    the browser's own: " + ", ".join("%s %.0f" % kv for kv in t["browser"].most_common()))
                show(t["tree"], a.least)
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
