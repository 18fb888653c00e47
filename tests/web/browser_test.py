#!/usr/bin/python3
"""The web build in headless Chromium: the site served on 127.0.0.1 as scripts/web_serve.py
serves it (gzipped), played through the browser's own touch, mouse and key events, watched
through the page's dump of the game. As a phone: installable, the sounds after the first
frame, offline after one visit, the canvas inside a notch's safe area.

Usage: tests/web/browser_test.py SITE_DIR [--shots DIR] [--fps]
Needs Debian's chromium, chromium-driver and python3-selenium. Ends with "N passed, N failed".
"""
import argparse
import json
import os
import shutil
import struct
import sys
import tempfile
import threading
import time
import traceback
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_serve  # noqa: E402

PHONE = dict(width=390, height=844, deviceScaleFactor=2, mobile=True, touch=True)
# A large Android phone, as Chromium's own device list has it.
ANDROID = dict(width=412, height=915, deviceScaleFactor=2.625, mobile=True, touch=True)
# The link a phone gets on a good day: 10 Mbit/s both ways, 40 ms.
LINK = dict(offline=False, latency=40, downloadThroughput=10e6 / 8, uploadThroughput=10e6 / 8)
DESKTOP = dict(width=1280, height=800, deviceScaleFactor=1, mobile=False, touch=False)


# --- The site, on a port of its own -------------------------------------------------------

def serve(site, hold=None):
    """The site on a port of its own; with `hold` (a threading.Event) the sounds' files are
    answered only once it is set, as over a link that is slow for them."""
    if hold is None:
        return web_serve.serve(site)

    class Holding(web_serve.SiteHandler):
        def answer(self, with_body):
            if "/sounds/" in self.path:
                hold.wait(60)
            super().answer(with_body)
    server = web_serve.http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), web_serve.functools.partial(Holding, directory=site))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


# --- Chromium -----------------------------------------------------------------------------

def chromium(profile, device, autoplay=True):
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    if autoplay:
        o.add_argument("--autoplay-policy=no-user-gesture-required")
    for a in ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              # The machine's network is closed: nothing of the browser's own may try it.
              "--disable-background-networking", "--disable-component-update",
              "--disable-default-apps", "--disable-sync", "--disable-extensions",
              "--disable-client-side-phishing-detection", "--disable-domain-reliability",
              "--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication",
              "--no-first-run", "--no-default-browser-check", "--metrics-recording-only",
              "--password-store=basic", "--use-mock-keychain",
              "--user-data-dir=" + profile, "--window-size=%d,%d" % (device["width"], device["height"])]:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")   # Chromium's sandbox refuses to run as root
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.set_script_timeout(60)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": device["width"], "height": device["height"],
        "deviceScaleFactor": device["deviceScaleFactor"], "mobile": device["mobile"]})
    if device["touch"]:
        d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return d


class Page:
    def __init__(self, driver, device):
        self.d, self.device = driver, device

    def open(self, url, before_load=None):
        if before_load:
            self.d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        self.d.get(url)
        self.wait(lambda: self.js("return typeof velmoraPage !== 'undefined' && velmoraPage.isStarted"),
                  60, "the game's first frame")

    def js(self, code, *args):
        return self.d.execute_script(code, *args)

    def dump(self):
        return self.js("return velmoraPage.dump()")

    def wait(self, cond, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            v = cond()
            if v:
                return v
            time.sleep(0.02)
        raise AssertionError("waited %ds for %s" % (seconds, what))

    def wait_dump(self, cond, seconds, what):
        return self.wait(lambda: (lambda s: s if cond(s) else None)(self.dump()), seconds, what)

    # Canvas units to CSS pixels of the page: 1280 high, as wide as the canvas rule's region.
    def to_page(self, state, x, y):
        r = self.js("var r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];")
        region_w = int(state["view_width"]) if self.device["touch"] else state["view_width"]
        return r[0] + x * r[2] / region_w, r[1] + y * r[3] / 1280

    def element(self, state, kind):
        for e in state["elements"]:
            if e["kind"] == kind:
                return e
        return None

    def tap(self, state, kind):
        e = self.element(state, kind)
        assert e, "no %s on the screen" % kind
        x, y = self.to_page(state, e["x"] + e["w"] / 2, e["y"] + e["h"] / 2)
        if self.device["touch"]:
            self.d.execute_cdp_cmd("Input.dispatchTouchEvent",
                                   {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            for t in ("mouseMoved", "mousePressed", "mouseReleased"):
                self.d.execute_cdp_cmd("Input.dispatchMouseEvent",
                                       {"type": t, "x": x, "y": y, "button": "left", "clickCount": 1})

    def key(self, name):
        ActionChains(self.d).send_keys(name).perform()

    def shot(self):
        return decode_png(self.d.get_screenshot_as_png())


# --- PNG, read with the standard library ---------------------------------------------------

def decode_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype in (2, 6) and interlace == 0, "unexpected PNG format"
            bpp = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return {"w": w, "h": h, "bpp": bpp, "rows": rows, "png": data}


def pixel(img, x, y):
    row, i = img["rows"][int(y)], int(x) * img["bpp"]
    return tuple(row[i:i + 3])


def near(a, b, tol=6):
    return all(abs(p - q) <= tol for p, q in zip(a, b))


# --- The checks ---------------------------------------------------------------------------

def check_title(page, shots, name):
    """The title screen: the scheme's colour behind, the bar's two white rails."""
    s = page.wait_dump(lambda s: s["room"] == "Main_Room" and page.element(s, "start_button")
                       and page.element(s, "start_button")["fields"]["animation_var"] >= 1, 30,
                       "the title screen")
    time.sleep(0.3)
    img = page.shot()
    if shots:
        with open(os.path.join(shots, name + ".png"), "wb") as f:
            f.write(img["png"])
    scale = page.device["deviceScaleFactor"]
    scheme = tuple(int(v) for v in page.js(
        "return getComputedStyle(document.body).backgroundColor.match(/\\d+/g).slice(0, 3)"))
    g = s["globals"]
    px = lambda x, y: pixel(img, *(v * scale for v in page.to_page(s, x, y)))
    assert scheme not in ((255, 255, 255), (0, 0, 0)), "no scheme colour reported: %s" % (scheme,)
    # (Below the top row, whose right button reaches x = view_width - 20 on a narrow canvas.)
    for x, y in ((g["view_width"] * 0.5, 300), (20, 1000), (g["view_width"] - 20, 300)):
        assert near(px(x, y), scheme), "background at (%d, %d) is %s, the scheme is %s" % (x, y, px(x, y), scheme)
    x0, x1 = g["bar_start"] + 14, g["bar_start"] + g["bar_width"] - 14
    for i in range(9):
        x = x0 + (x1 - x0) * i / 8
        for y in (624, 627, 656, 658):
            assert near(px(x, y), (255, 255, 255), 10), "rail at (%d, %d) is %s, not white" % (x, y, px(x, y))
        assert near(px(x, 641), scheme), "the track at (%d, 641) is %s, not the scheme" % (x, px(x, 641))
    return s


def play_a_turn(page):
    """GO starts a turn, STOP near the target judges it, NEXT begins the next one."""
    s = page.dump()
    page.tap(s, "start_button")
    s = page.wait_dump(lambda s: s["globals"]["percentage_block"] == 0, 30, "the bar to start filling")
    target = s["globals"]["guess_percentage"]
    s = page.wait_dump(lambda s: s["globals"]["percentage"] >= target - 3 or s["globals"]["percentage"] >= 100,
                       30, "the bar to reach the target")
    page.tap(s, "stop_button")
    s = page.wait_dump(lambda s: s["globals"]["situation"] != 0, 30, "the judgement")
    assert s["globals"]["situation"] in (1, 2, 3), "a stop near the target lost the run: %s" % s["globals"]
    # GO comes back as NEXT.
    s = page.wait_dump(lambda s: ready(page, s, "start_button"), 30, "NEXT")
    score = s["globals"]["current_score"]
    page.tap(s, "start_button")
    s = page.wait_dump(lambda s: s["save"]["score_section"].get("best_score", 0) == score, 30,
                       "best_score %d in the save file" % score)
    return score


def ready(page, s, kind):
    e = page.element(s, kind)
    return e and e["fields"]["animation_var"] >= 1 and e["fields"].get("active", 0) == 0


def lose_a_run(page):
    """With the mouse: GO, then STOP as soon as the bar moves, turn after turn, until the
    run is over."""
    s = page.dump()
    page.tap(s, "start_button")
    for _ in range(40):
        s = page.wait_dump(lambda s: s["globals"]["percentage_block"] == 0 and page.element(s, "stop_button"),
                           60, "the bar to start filling")
        page.tap(s, "stop_button")
        s = page.wait_dump(lambda s: s["globals"]["situation"] != 0 and
                           (page.element(s, "start_button") or s["room"] == "Results_Room"), 60, "the judgement")
        if s["globals"]["situation"] == 4:
            page.wait_dump(lambda s: s["room"] == "Results_Room", 60, "the results screen")
            return
        s = page.wait_dump(lambda s: ready(page, s, "start_button"), 30, "NEXT")
        page.tap(s, "start_button")
    raise AssertionError("the run never ended")


def test_phone(url, shots, profile):
    d = chromium(profile, PHONE)
    try:
        page = Page(d, PHONE)
        page.open(url)
        s = check_title(page, shots, "phone")
        assert abs(s["view_width"] - 1280 * 390 / 844) < 1e-6, "not the phone's canvas rule: view_width %s" % s["view_width"]
        score = play_a_turn(page)
        assert score >= 1
        # A reload finds the progress in the browser's storage.
        page.d.refresh()
        page.open(url)
        s = page.wait_dump(lambda s: s["room"] == "Main_Room", 30, "the title after the reload")
        assert s["save"]["score_section"].get("best_score") == score, s["save"]
        assert s["globals"]["best_score"] == score, s["globals"]["best_score"]
    finally:
        d.quit()
    # So does a new session of the browser.
    d = chromium(profile, PHONE)
    try:
        page = Page(d, PHONE)
        page.open(url)
        s = page.dump()
        assert s["save"]["score_section"].get("best_score") == score, s["save"]
    finally:
        d.quit()


def test_desktop(url, shots, profile, fps_report):
    d = chromium(profile, DESKTOP)
    try:
        page = Page(d, DESKTOP)
        page.open(url)
        s = check_title(page, shots, "desktop")
        # The desktop rule in a portrait column as tall as the page, and wide enough for the
        # title's top row, which a 9:16 column of a low page (450 here) cut off at both ends.
        assert s["view_width"] == max(round(800 * 9 / 16), 540), "view_width %s" % s["view_width"]
        row = [e for e in s["elements"] if e["y"] == 10 and e["w"] > 0]
        assert len(row) == 4, "the top row: %s" % row
        for e in row:
            assert 0 <= e["x"] and e["x"] + e["w"] <= s["view_width"], "%s off the canvas: %s" % (e["kind"], e)
        if fps_report is not None:
            fps_report.append(page.d.execute_async_script(
                "velmoraPage.measureFps(600).then(arguments[arguments.length - 1])"))
        lose_a_run(page)
        s = page.wait_dump(lambda s: page.element(s, "restart_button") and
                           page.element(s, "restart_button")["fields"]["animation_var"] >= 1, 60, "RESTART")
        # The leaderboards are the game's own dialog, drawn in the canvas: a click on its OK
        # closes it; opened again, the back key answers it, and the screen beneath hears neither.
        s = page.wait_dump(lambda s: ready(page, s, "highscore_button"), 30, "the leaderboards button")
        page.tap(s, "highscore_button")
        s = page.wait_dump(lambda s: ready(page, s, "dialog_button"), 30, "the dialog's OK")
        box = page.element(s, "dialog_box")
        assert box["fields"]["text"].endswith("#(kept in this browser)"), box
        assert any(t["text"] == box["fields"]["text"] for t in s["texts"]), "the dialog's text is not drawn"
        if shots:
            with open(os.path.join(shots, "dialog.png"), "wb") as f:
                f.write(page.shot()["png"])
        page.tap(s, "dialog_button")
        page.wait_dump(lambda s: not page.element(s, "dialog_box"), 30, "the dialog to close")
        assert page.dump()["room"] == "Results_Room", "the click reached the screen under the dialog"
        page.tap(page.dump(), "highscore_button")
        page.wait_dump(lambda s: ready(page, s, "dialog_button"), 30, "the dialog's OK")
        page.key(Keys.ESCAPE)
        page.wait_dump(lambda s: not page.element(s, "dialog_box"), 30, "the back key to answer the dialog")
        f0 = page.js("return velmoraPage.frames()")
        page.wait(lambda: page.js("return velmoraPage.frames()") > f0 + 30, 10, "30 frames")
        assert page.dump()["room"] == "Results_Room", "the key reached the screen under the dialog"
        # The browser's Escape is the back key: on the results screen it restarts the run.
        page.key(Keys.ESCAPE)
        page.wait_dump(lambda s: s["room"] == "Main_Room", 30, "the title after Escape")
    finally:
        d.quit()


# A gamepad of the browser's Gamepad API, in the page before the game starts: SDL's joystick
# support reads navigator.getGamepads() and hears the page's gamepadconnected events.
FAKE_GAMEPAD = """
(function () {
  var pads = [null, null, null, null];
  Object.defineProperty(navigator, 'getGamepads', {value: function () { return pads; }, configurable: true});
  function tell(type, pad) { var e = new Event(type); e.gamepad = pad; window.dispatchEvent(e); }
  window.velmoraTestPad = {
    plug: function () {
      var buttons = [];
      for (var i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
      pads[0] = {id: 'VELMORA test gamepad', index: 0, connected: true, mapping: 'standard',
                 timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: buttons};
      tell('gamepadconnected', pads[0]);
    },
    button: function (i, down) {
      pads[0].buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
      pads[0].timestamp = performance.now();
    },
    unplug: function () {
      var pad = pads[0];
      pads[0] = null;
      pad.connected = false;
      tell('gamepaddisconnected', pad);
    }
  };
})();
"""
PAD_A, PAD_DPUP, PAD_DPDOWN = 0, 12, 13


# Whether SDL's gamepad support has started in the page (it listens for gamepads then).
PADS_STARTED = ("return typeof JSEvents !== 'undefined' && JSEvents.eventHandlers.some("
                "function (h) { return h.eventTypeString === 'gamepadconnected'; })")


def test_keys_and_gamepad(url, shots, profile):
    """The keyboard and a gamepad in the page: the focus moves by Tab, Shift+Tab and the
    d-pad, Space and A press; a gamepad plugged in while the game runs plays, and one pulled
    out while its A holds GO lets GO go without a press. SDL's gamepad support starts only
    once the page has seen a gamepad, and a gamepad there before the game's first frame plays."""
    d = chromium(profile, DESKTOP)
    try:
        page = Page(d, DESKTOP)
        page.open(url, before_load=FAKE_GAMEPAD)
        page.wait_dump(lambda s: ready(page, s, "start_button"), 30, "GO")
        focus = lambda s: (s["focus"] or {}).get("kind")
        s = page.dump()
        assert focus(s) == "start_button", s["focus"]
        assert not page.js(PADS_STARTED), "the gamepads started with no gamepad seen"
        # Tab and Shift+Tab stay in the game: the browser moves no focus of its own.
        page.key(Keys.TAB)
        s = page.wait_dump(lambda s: focus(s) != "start_button", 10, "Tab to move the focus")
        assert s["focus"]["shown"], s["focus"]
        ActionChains(page.d).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        page.wait_dump(lambda s: focus(s) == "start_button", 10, "Shift+Tab back to GO")
        assert page.js("return document.activeElement === document.getElementById('canvas')"), \
            "the page's focus left the canvas"
        # Plugged in now; its d-pad moves the focus. (A player presses a moment after plugging
        # in; a button down in the very frame of the plug can be taken for its resting state.)
        page.js("velmoraTestPad.plug()")
        f0 = page.js("return velmoraPage.frames()")
        page.wait(lambda: page.js("return velmoraPage.frames()") > f0 + 10, 10, "10 frames")
        for b, want in ((PAD_DPUP, lambda k: k != "start_button"), (PAD_DPDOWN, lambda k: k == "start_button")):
            page.js("velmoraTestPad.button(arguments[0], true)", b)
            time.sleep(0.1)
            page.js("velmoraTestPad.button(arguments[0], false)", b)
            page.wait_dump(lambda s: want(focus(s)), 10, "the d-pad's button %d to move the focus" % b)
        # Pulled out while A holds GO: GO springs back, and nothing starts.
        page.js("velmoraTestPad.button(0, true)")
        page.wait_dump(lambda s: page.element(s, "start_button")["fields"]["active"] == 1, 10, "A to hold GO")
        page.js("velmoraTestPad.unplug()")
        page.wait_dump(lambda s: page.element(s, "start_button")["fields"]["active"] == 0, 10, "GO let go")
        f0 = page.js("return velmoraPage.frames()")
        page.wait(lambda: page.js("return velmoraPage.frames()") > f0 + 20, 10, "20 frames")
        s = page.dump()
        assert not page.element(s, "title_giving_way") and not page.element(s, "stop_button"), "GO was pressed"
        # Space presses GO; plugged in again, A stops the bar.
        page.key(Keys.SPACE)
        page.wait_dump(lambda s: page.element(s, "stop_button") and s["globals"]["percentage_block"] == 0, 30,
                       "the bar to fill")
        page.js("velmoraTestPad.plug()")
        f0 = page.js("return velmoraPage.frames()")
        page.wait(lambda: page.js("return velmoraPage.frames()") > f0 + 10, 10, "10 frames")
        page.js("velmoraTestPad.button(0, true)")
        s = page.wait_dump(lambda s: s["globals"]["percentage_block"] == 1, 10, "A to stop the bar")
        assert page.element(s, "stop_button")["fields"]["active"] == 3, page.element(s, "stop_button")
    finally:
        d.quit()
    # A gamepad the page saw before the game began (plugged in as the page loaded).
    d = chromium(profile, DESKTOP)
    try:
        page = Page(d, DESKTOP)
        page.open(url, before_load=FAKE_GAMEPAD + "window.addEventListener('load', function () {"
                  " velmoraTestPad.plug(); });")
        page.wait_dump(lambda s: ready(page, s, "start_button"), 30, "GO")
        page.js("velmoraTestPad.button(arguments[0], true)", PAD_DPUP)
        time.sleep(0.1)
        page.js("velmoraTestPad.button(arguments[0], false)", PAD_DPUP)
        page.wait_dump(lambda s: (s["focus"] or {}).get("kind") not in (None, "start_button"), 10,
                       "the d-pad of a gamepad plugged in before the first frame")
    finally:
        d.quit()


def test_sound_waits_for_a_tap(url, shots, profile):
    """Where the browser asks for a gesture, the first tap starts the sound."""
    d = chromium(profile, PHONE, autoplay=False)
    try:
        page = Page(d, PHONE)
        page.open(url)
        state = lambda: page.js("return Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state")
        assert state() == "suspended", state()
        page.tap(page.dump(), "start_button")
        page.wait(lambda: state() == "running", 10, "the sound to start")
    finally:
        d.quit()


def test_storage_refused(url, shots, profile):
    """A browser that keeps nothing: the game plays on and says so once, as on a desktop
    whose disk refuses the save."""
    notice = "Progress is not being saved"
    shown = lambda s: any(t["text"] == notice for t in s["texts"])
    d = chromium(profile, PHONE)
    try:
        page = Page(d, PHONE)
        page.open(url, before_load="Object.defineProperty(window, 'indexedDB', {get: function () {"
                                   " throw new DOMException('refused', 'SecurityError'); }});")
        page.wait_dump(shown, 20, "the notice")
        if shots:
            with open(os.path.join(shots, "notice.png"), "wb") as f:
                f.write(page.d.get_screenshot_as_png())
        page.wait_dump(lambda s: not shown(s), 30, "the notice to go")
        # A save now lands in memory only, and is not told again.
        score = play_a_turn(page)
        for _ in range(60):
            assert not shown(page.dump()), "told more than once"
            time.sleep(0.03)
        assert score >= 1
    finally:
        d.quit()


# --- As a phone's app --------------------------------------------------------------------

def sound_state(page):
    return json.loads(page.js("return Module.UTF8ToString(Module._velmora_sound_state())"))


def load_figures(page):
    """What the page fetched (bytes on the wire, headers and all) before its first frame and
    in all, and the time from the navigation to the first frame."""
    return page.js("""
        var first = performance.getEntriesByName('velmora-first-frame')[0].startTime;
        var nav = performance.getEntriesByType('navigation')[0];
        var all = [nav].concat(performance.getEntriesByType('resource'));
        var before = 0, total = 0, sounds = [], code = null;
        all.forEach(function (e) {
            total += e.transferSize;
            if (e.responseEnd <= first) before += e.transferSize;
            if (/\\/sounds\\//.test(e.name)) sounds.push(e.startTime);
            if (/\\/velmora\\.js$/.test(e.name)) code = e.startTime;
        });
        var label = performance.getEntriesByName('first-contentful-paint')[0];
        return {first_frame_ms: first, before: before, total: total,
                first_sound_ms: sounds.length ? Math.min.apply(null, sounds) : null, sounds: sounds.length,
                label_ms: label ? label.startTime : null, code_ms: code};""")


def test_phone_app(site, shots, profile, figures):
    """A large Android phone over a 10 Mbit/s, 40 ms link: the title within the light
    budget, the sounds after it; the manifest and its icons, installable; the service worker
    controls the page after a reload; then, the server stopped and the network off, a reload
    draws the title and GO starts a turn."""
    server, url = serve(site)
    d = chromium(profile, ANDROID)
    try:
        page = Page(d, ANDROID)
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", LINK)
        page.open(url)
        check_title(page, shots, "android")
        # The sounds come after the title, and the title's music plays once its file is there.
        page.wait(lambda: sound_state(page)["arrived"] == len(os.listdir(os.path.join(site, "sounds"))), 60,
                  "every sound's file")
        f = load_figures(page)
        assert f["sounds"] > 0 and f["first_sound_ms"] >= f["first_frame_ms"], "a sound before the first frame: %s" % f
        # The label is painted before anything of the game is downloaded.
        assert f["label_ms"] is not None and f["code_ms"] >= f["label_ms"], "the game's code before the label: %s" % f
        page.wait(lambda: (lambda st: st["track"] == "soundtrack" and not st["waiting"])(sound_state(page)), 10,
                  "the title's music")
        figures.update(f)
        assert f["before"] <= 1.5e6, "%d bytes before the first frame" % f["before"]

        # Installable: the manifest as Chromium reads it, and its icons as drawn.
        m = d.execute_cdp_cmd("Page.getAppManifest", {})
        assert not m.get("errors"), m.get("errors")
        manifest = json.loads(m["data"])
        for key, want in (("name", "VELMORA"), ("short_name", "VELMORA"), ("start_url", "./"),
                          ("display", "fullscreen"), ("orientation", "portrait")):
            assert manifest.get(key) == want, "%s: %r" % (key, manifest.get(key))
        assert manifest.get("description") and manifest.get("theme_color") and manifest.get("background_color")
        icons = [(i["src"], i["sizes"], i.get("purpose", "any")) for i in manifest["icons"]]
        assert {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= {(z, p) for _, z, p in icons}, icons
        links = page.js("return [...document.querySelectorAll('link[rel=icon], link[rel=apple-touch-icon]')]"
                        ".map(l => l.getAttribute('href'))")
        for src, size in [(i[0], i[1]) for i in icons] + [(h, None) for h in links]:
            got = page.d.execute_async_script(
                "var done = arguments[arguments.length - 1], im = new Image();"
                "im.onload = function () { done([im.naturalWidth, im.naturalHeight]); };"
                "im.onerror = function () { done(null); }; im.src = arguments[0];", src)
            assert got and got[0] == got[1] and (size is None or "%dx%d" % tuple(got) == size), "%s: %s" % (src, got)
        errors = d.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        assert errors == [], errors

        # The service worker caches the site; after a reload it serves the page.
        page.d.execute_async_script("navigator.serviceWorker.ready.then(function () { arguments[0](); }"
                                    ".bind(null, arguments[arguments.length - 1]))")
        page.d.refresh()
        page.open(url)
        assert page.js("return !!navigator.serviceWorker.controller"), "no service worker controls the page"
        caches = page.d.execute_async_script("caches.keys().then(arguments[arguments.length - 1])")
        version = page.js("return Module.UTF8ToString(Module._velmora_version())")
        assert len(caches) == 1 and caches[0].startswith("velmora-%s-" % version), caches

        # No server, no network: the game as it was.
        server.shutdown()
        server.server_close()
        d.execute_cdp_cmd("Network.emulateNetworkConditions", dict(LINK, offline=True))
        page.d.refresh()
        page.open(url)
        check_title(page, shots, "offline")
        s = page.dump()
        page.tap(s, "start_button")
        page.wait_dump(lambda s: s["globals"]["percentage_block"] == 0, 30, "the bar to start filling")
        page.wait(lambda: sound_state(page)["arrived"] > 0, 20, "the sounds from the cache")
    finally:
        d.quit()
        server.server_close()


def test_late_sounds(site, shots, profile):
    """Sounds that come late: the title's music waits for its file in the state the player
    leaves it (here silenced before it came: it arrives paused, never heard), and the player's
    next choice is heard as made."""
    hold = threading.Event()
    server, url = serve(site, hold)
    # The top row rests at a quarter of full light.
    sound_button = lambda s: (lambda e: e and e["fields"]["active"] == 0 and e["fields"]["animation_mode"] == 0)(
        page.element(s, "second_sound_button")) and ready(page, s, "start_button")
    d = chromium(profile, PHONE)
    try:
        page = Page(d, PHONE)
        page.open(url)
        s = page.wait_dump(sound_button, 30, "the sound button")
        st = sound_state(page)
        assert st == {"arrived": 0, "track": "soundtrack", "waiting": True, "sounding": False}, st
        page.tap(s, "second_sound_button")   # music and sounds -> silent
        page.wait_dump(lambda s: s["globals"]["sound_playing"] == 0, 10, "the silent mode")
        hold.set()
        page.wait(lambda: sound_state(page)["arrived"] == len(os.listdir(os.path.join(site, "sounds"))), 60,
                  "every sound's file")
        time.sleep(0.5)
        st = sound_state(page)
        assert st["track"] == "soundtrack" and not st["waiting"] and not st["sounding"], "silenced, yet: %s" % st
        for mode in (1, 2):   # sounds only (the music still paused), then music and sounds
            s = page.wait_dump(sound_button, 10, "the sound button")
            page.tap(s, "second_sound_button")
            page.wait_dump(lambda s, m=mode: s["globals"]["sound_playing"] == m, 10, "sound mode %d" % mode)
        page.wait(lambda: sound_state(page)["sounding"], 10, "the music heard")
    finally:
        hold.set()
        d.quit()
        server.shutdown()
        server.server_close()


def site_version(site, out, marker, broken=None):
    """A copy of the site as the next version would be: its page marked, the service
    worker's list and cache name made anew; with `broken`, that file is then changed behind
    the list's back, as in a deploy caught half way."""
    import hashlib
    import re
    shutil.copytree(site, out)
    with open(os.path.join(out, "index.html"), "a") as f:
        f.write("<!-- %s -->\n" % marker)
    sw_path = os.path.join(out, "sw.js")
    with open(sw_path) as f:
        sw = f.read()
    digest = hashlib.sha256(open(os.path.join(out, "index.html"), "rb").read()).hexdigest()
    sw = re.sub(r"'index.html': '[0-9a-f]{64}'", "'index.html': '%s'" % digest, sw)
    sw = re.sub(r"(var CACHE = 'velmora-' \+ VERSION \+ '-)[0-9a-f]{12}'",
                lambda m: m.group(1) + hashlib.sha256(marker.encode()).hexdigest()[:12] + "'", sw)
    with open(sw_path, "w") as f:
        f.write(sw)
    if broken:
        with open(os.path.join(out, broken), "a") as f:
            f.write("/* not the file the list names */\n")
    return out


def test_update(site, shots, profile):
    """A new version replaces the old one whole at the next start, and keeps the save; one
    whose files do not match its list (a deploy half done) is never taken."""
    work = tempfile.mkdtemp(prefix="velmora-versions-")
    served = {"dir": site}

    class Switching(web_serve.SiteHandler):
        def translate_path(self, path):
            self.directory = served["dir"]
            return super().translate_path(path)
    server = web_serve.http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), web_serve.functools.partial(Switching, directory=site))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    # (A comment after </html> is the document's own child.)
    page_has = lambda page, marker: page.js(
        "return [...document.childNodes].some(n => n.nodeType === 8 && n.data.trim() === arguments[0])", marker)
    cache_names = lambda page: sorted(page.d.execute_async_script("caches.keys().then(arguments[arguments.length - 1])"))
    sounds = len(os.listdir(os.path.join(site, "sounds")))

    def session(check):
        d = chromium(profile, PHONE)
        try:
            page = Page(d, PHONE)
            page.open(url)
            return check(page)
        finally:
            d.quit()

    def first(page):
        score = play_a_turn(page)
        page.wait(lambda: sound_state(page)["arrived"] == sounds, 30, "every sound")
        page.d.execute_async_script("navigator.serviceWorker.ready.then(function () { arguments[0](); }"
                                    ".bind(null, arguments[arguments.length - 1]))")
        return score, cache_names(page)
    try:
        score, (v1_cache,) = session(first)
        served["dir"] = site_version(site, os.path.join(work, "v2"), "v2")

        def while_open(page):
            # The old version goes on in this session, the new one waits beside it, whole.
            assert not page_has(page, "v2"), "the new page in the old session"
            page.wait(lambda: page.d.execute_async_script(
                "var done = arguments[arguments.length - 1];"
                "navigator.serviceWorker.getRegistration().then(function (r) { done(!!(r && r.waiting)); })"), 30,
                "the new version to be fetched")
            assert len(cache_names(page)) == 2, cache_names(page)
        session(while_open)

        def next_start(page):
            assert page_has(page, "v2"), "the old page at the next start"
            names = cache_names(page)
            assert len(names) == 1 and names != [v1_cache], "the old version's cache stayed: %s" % names
            assert page.dump()["save"]["score_section"].get("best_score") == score, "the update touched the save"
            return names
        v2_caches = session(next_start)

        served["dir"] = site_version(site, os.path.join(work, "v3"), "v3", broken="page.css")

        def half_deployed(page):
            page.d.execute_async_script(
                "var done = arguments[arguments.length - 1]; navigator.serviceWorker.getRegistration()"
                ".then(function (r) { return r.update(); }).then(done, done);")
            time.sleep(2)
            assert cache_names(page) == v2_caches, "a half-done version was cached: %s" % cache_names(page)
        session(half_deployed)
        session(lambda page: (page_has(page, "v2") and not page_has(page, "v3")) or
                (_ for _ in ()).throw(AssertionError("not the whole v2 after a broken deploy")))
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(work, ignore_errors=True)


def test_phone_page(url, shots, profile):
    """A phone with a notch: the canvas inside the safe area, the margins in the scheme's
    colour; and on touch nothing of the page's own: no zoom (by the canvas's touch-action,
    not by the viewport), no long-press menu, no selection."""
    d = chromium(profile, ANDROID)
    try:
        inset = {"top": 48, "topMax": 48, "bottom": 34, "bottomMax": 34, "left": 0, "leftMax": 0,
                 "right": 0, "rightMax": 0}
        d.execute_cdp_cmd("Emulation.setSafeAreaInsetsOverride", {"insets": inset})
        page = Page(d, ANDROID)
        page.open(url)
        s = check_title(page, shots, "android-notch")
        r = page.js("var r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top, r.width, r.height];")
        assert r == [0, 48, 412, 915 - 48 - 34], "the canvas is not the safe area: %s" % r
        # (The drawing surface is whole device pixels: 1081 x 2186 here.)
        assert abs(s["view_width"] - 1280 * 412 / (915 - 48 - 34)) < 0.5, s["view_width"]
        img = page.shot()
        scale = ANDROID["deviceScaleFactor"]
        scheme = tuple(int(v) for v in page.js(
            "return getComputedStyle(document.body).backgroundColor.match(/\\d+/g).slice(0, 3)"))
        for x, y in ((5, 5), (206, 24), (400, 900)):
            assert near(pixel(img, x * scale, y * scale), scheme), "margin at (%d, %d): %s" % (
                x, y, pixel(img, x * scale, y * scale))
        viewport = page.js("return document.querySelector('meta[name=viewport]').content")
        assert "user-scalable" not in viewport and "maximum-scale" not in viewport, viewport
        styles = page.js("var c = getComputedStyle(document.getElementById('canvas')), b = getComputedStyle(document.body);"
                         "return [c.touchAction, b.touchAction, b.userSelect || b.webkitUserSelect,"
                         " b.overscrollBehaviorY];")
        assert styles == ["none", "none", "none", "none"], styles
        # A double tap in the margin does not zoom; a long press opens no menu.
        for _ in range(2):
            d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": 206, "y": 20}]})
            d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.5)
        assert page.js("return visualViewport.scale") == 1, "the page zoomed"
        menu = page.js("var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
                       "document.getElementById('canvas').dispatchEvent(e); var f = new MouseEvent('contextmenu',"
                       " {bubbles: true, cancelable: true}); document.body.dispatchEvent(f);"
                       "return [e.defaultPrevented, f.defaultPrevented];")
        assert menu == [True, True], menu
    finally:
        d.quit()


def test_services(url, shots, profile):
    """The page's side of links and sharing, as the game's calls reach it."""
    d = chromium(profile, DESKTOP)
    try:
        page = Page(d, DESKTOP)
        page.open(url)
        opened = page.js("var seen = []; window.open = function (u, t, f) { seen.push([u, t, f]); return null; };"
                         "velmoraPage.openTab('https://example.org/a'); return seen;")
        assert opened == [["https://example.org/a", "_blank", "noopener"]], opened
        # No share sheet in this browser: the picture is downloaded and the text copied.
        got = page.js("var got = {}; URL.createObjectURL = function (b) { got.size = b.size; got.type = b.type;"
                      " return 'blob:x'; }; HTMLAnchorElement.prototype.click = function () {"
                      " got.name = this.download; };"
                      "velmoraPage.download(new Uint8Array([137, 80, 78, 71]), 'results_snapshot.png');"
                      "velmoraPage.copyText('Just scored 3'); got.copied = velmoraPage.copied; return got;")
        assert got == {"size": 4, "type": "image/png", "name": "results_snapshot.png", "copied": "Just scored 3"}, got
        assert page.js("return velmoraPage.canShare(true)") is False
        # With one, the sheet gets the text and the picture as a file, and its answer reaches the game.
        shared = page.js("var got = {}; navigator.share = function (data) { got.text = data.text;"
                         " got.file = data.files[0].name; got.type = data.files[0].type; return Promise.resolve(); };"
                         "velmoraPage.share('Just scored 3', new Uint8Array([1, 2]), 'results_snapshot.png');"
                         "return got;")
        assert shared == {"text": "Just scored 3", "file": "results_snapshot.png", "type": "image/png"}, shared
    finally:
        d.quit()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--shots", help="where the phone and desktop screenshots go")
    ap.add_argument("--fps", action="store_true", help="measure the frame rate over 600 frames")
    a = ap.parse_args()
    if a.shots:
        os.makedirs(a.shots, exist_ok=True)
    site = os.path.abspath(a.site)
    server, url = serve(site)
    fps = [] if a.fps else None
    figures = {}
    tests = [("phone app: light, installable, offline after one visit", lambda p: test_phone_app(site, a.shots, p, figures)),
             ("phone page: the safe area, no zoom, menu or selection", lambda p: test_phone_page(url, a.shots, p)),
             ("late sounds: the music waits for its file as the player left it", lambda p: test_late_sounds(site, a.shots, p)),
             ("update: a new version whole at the next start, the save kept", lambda p: test_update(site, a.shots, p)),
             ("phone: title, a turn, a reload and a new session keep best_score", lambda p: test_phone(url, a.shots, p)),
             ("desktop: title, the mouse, the game's dialog, Escape as the back key",
              lambda p: test_desktop(url, a.shots, p, fps)),
             ("keys and a gamepad: focus, presses, plugged in and pulled out", lambda p: test_keys_and_gamepad(url, a.shots, p)),
             ("sound: starts with the first tap", lambda p: test_sound_waits_for_a_tap(url, a.shots, p)),
             ("storage refused: plays on, says so once", lambda p: test_storage_refused(url, a.shots, p)),
             ("services: links, sharing", lambda p: test_services(url, a.shots, p))]
    passed = failed = 0
    for name, test in tests:
        profile = tempfile.mkdtemp(prefix="velmora-chromium-")
        try:
            test(profile)
            passed += 1
            print("PASS", name, flush=True)
        except Exception:
            failed += 1
            print("FAIL", name, flush=True)
            traceback.print_exc()
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    if fps:
        print("frame rate in the page over 600 frames: %.1f steps a second, %.1f browser frames a second "
              "showing a new one" % (fps[0]["steps"], fps[0]["shown"]))
    if figures:
        print("as a phone over 10 Mbit/s, 40 ms: %d bytes before the first frame, %d in all (on the wire);"
              " the first frame %.0f ms after the navigation" % (figures["before"], figures["total"],
                                                                figures["first_frame_ms"]))
    server.shutdown()
    print("browser: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
