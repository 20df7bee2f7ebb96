#!/usr/bin/python3
"""Plays the browser build in headless Chromium, with the browser's own input events.

Usage: browser_test.py SITE_DIR OUT_DIR [--reference-menu PNG] [--floor DIR] [--levels GS1,GS2,...]

SITE_DIR holds zestoria.html/.js/.wasm/.data (web/build.sh). The page is served on the
loopback address and driven through Chromium's DevTools protocol:
  1. the menu's first frame: a screenshot of it must be the menu (a varied picture, and
     close to the desktop build's own picture of the menu when one is given);
  2. level 1 opened with mouse events at its button, and won with the mouse;
  3. the page reloaded: level 1 is still won, level 2 open;
  4. the page hidden (as when the player switches tabs) holds the sound, shown plays on;
     the store page opened from the menu, in a new tab;
  5. level 2 opened and won with touch events only;
  6. with --levels, each level named opened by its address, drawn and pictured, no error
     in the console;
  7. the first frame timed: the first visit's, and warm loads of the page alternating with a
     bare SDL2 page's (--floor) to compare with.
The game is read through its probe (app/web_probe.cpp) only to know where things are and
when to go on. Screenshots go to OUT_DIR; the last line gives the time to the first frame
and the page's download size. Exits 1 on the first step that fails.
"""
import argparse
import base64
import http.server
import json
import os
import pathlib
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

WIN_STATUSES = (5, 6, 7)  # a level won: plain, without hints, with hints
PLAY = 1                  # open and not won


class Fail(Exception):
    pass


# ---------------------------------------------------------------- pictures

def decode_png(data):
    """(width, height, channels, bytes) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Fail("the screenshot is not a PNG")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    w, h, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Fail("unexpected screenshot format")
    ch = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), w * ch
    out, prev = bytearray(), bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b = prev[i]
            c = prev[i - ch] if i >= ch else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return w, h, ch, bytes(out)


def grid(png, cells=48):
    """The game's 16:9 picture (the letterbox left out) as cells x cells average RGB colours,
    so pictures of different sizes compare."""
    w, h, ch, px = decode_png(png)
    pw, ph = min(w, h * 16 // 9), min(h, w * 9 // 16)
    left, top = (w - pw) // 2, (h - ph) // 2
    out = []
    for gy in range(cells):
        for gx in range(cells):
            x0, x1 = left + gx * pw // cells, left + (gx + 1) * pw // cells
            y0, y1 = top + gy * ph // cells, top + (gy + 1) * ph // cells
            s, n = [0, 0, 0], 0
            for y in range(y0, y1, 2):
                row = y * w * ch
                for x in range(x0, x1, 2):
                    i = row + x * ch
                    s[0] += px[i]; s[1] += px[i + 1]; s[2] += px[i + 2]
                    n += 1
            out.append(tuple(v / max(n, 1) for v in s))
    return out


def check_varied(cells, what):
    colours = {tuple(int(v) // 16 for v in c) for c in cells}
    lum = [0.3 * r + 0.59 * g + 0.11 * b for r, g, b in cells]
    mean = sum(lum) / len(lum)
    spread = (sum((v - mean) ** 2 for v in lum) / len(lum)) ** 0.5
    if len(colours) < 40 or spread < 12:
        raise Fail("%s looks blank (%d colours, spread %.1f)" % (what, len(colours), spread))


def difference(a, b):
    """Mean absolute difference of two grids, 0..255."""
    return sum(abs(x - y) for ca, cb in zip(a, b) for x, y in zip(ca, cb)) / (3 * len(a))


# ---------------------------------------------------------------- the browser

class Browser:
    def __init__(self, profile):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise Fail("no chromium (web/deps.sh with WEB_TEST_DEPS=1 installs it)")
        args = [exe, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", "--user-data-dir=" + profile, "--window-size=1280,720",
                "--no-first-run", "--no-default-browser-check", "--autoplay-policy=user-gesture-required",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = pathlib.Path(profile) / "DevToolsActivePort"
        for _ in range(300):
            if port_file.exists() and port_file.read_text().strip():
                break
            time.sleep(0.1)
        else:
            raise Fail("chromium did not start")
        port = int(port_file.read_text().split()[0])
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % port))
        page = next(p for p in pages if p["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.bytes = {}
        for method in ("Runtime.enable", "Page.enable", "Network.enable"):
            self.call(method)
        self.call("Network.setCacheDisabled", cacheDisabled=True)  # every load is a first visit's

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == self.next_id:
                if "error" in msg:
                    raise Fail("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self.event(msg)

    def event(self, msg):
        m, p = msg.get("method"), msg.get("params", {})
        if m == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p["args"]))
        elif m == "Runtime.exceptionThrown":
            self.console.append("exception: " + p["exceptionDetails"].get("text", "") + " " +
                                str(p["exceptionDetails"].get("exception", {}).get("description", "")))
        elif m == "Network.responseReceived":
            self.bytes.setdefault(p["requestId"], [p["response"]["url"], 0])
        elif m == "Network.loadingFinished" and p["requestId"] in self.bytes:
            self.bytes[p["requestId"]][1] = p["encodedDataLength"]

    def pump(self, seconds):
        """Lets the page run for a while, taking in what it reports."""
        end = time.time() + seconds
        self.ws.settimeout(0.02)
        try:
            while time.time() < end:
                try:
                    self.event(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(None)

    def js(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in r:
            raise Fail("page script failed: " + expression)
        return r["result"].get("value")

    def screenshot(self, path):
        png = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        pathlib.Path(path).write_bytes(png)
        return png

    def close(self):
        try:
            self.ws.close()
        finally:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()


# ---------------------------------------------------------------- the game through the page

class Game:
    """Reads the game through its probe; acts only through mouse or touch events."""

    def __init__(self, browser, touch=False):
        self.b = browser
        self.touch = touch
        self.at = (0, 0)

    def probe(self, name=""):
        text = self.b.js("typeof Module !== 'undefined' && Module.calledRun && Module._zestoria_probe ? "
                         "Module.ccall('zestoria_probe', 'string', ['string'], [%s]) : null" % json.dumps(name))
        return json.loads(text) if text else None

    def until(self, what, pred, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            got = pred()
            if got:
                return got
            self.b.pump(0.05)
        raise Fail("waited %g s for %s; the page said: %s" % (seconds, what, "\n".join(self.b.console[-15:])))

    def obj(self, name):
        o = (self.probe(name) or {}).get("object", {})
        if not o.get("found"):
            raise Fail("no object '%s' on screen" % name)
        return o

    def page_point(self, fx, fy):
        r = self.b.js("(() => { const r = Module.canvas.getBoundingClientRect();"
                      " return [r.left, r.top, r.width, r.height]; })()")
        return (r[0] + fx * r[2], r[1] + fy * r[3])

    def where(self, name, world_dx=0.0, world_dy=0.0):
        o = self.obj(name)
        return self.page_point(o["fx"] + world_dx * o["fxPerWorld"], o["fy"] + world_dy * o["fyPerWorld"])

    # The browser's input: mouse events, or touch events with one finger.
    def down(self, x, y):
        self.at = (x, y)
        if self.touch:
            self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
        else:
            self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
            self.b.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        self.b.pump(0.06)

    def move(self, x, y):
        self.at = (x, y)
        if self.touch:
            self.b.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y, "id": 1}])
        else:
            self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="left", buttons=1)
        self.b.pump(0.04)

    def up(self):
        x, y = self.at
        if self.touch:
            self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        else:
            self.b.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)
        self.b.pump(0.06)

    def tap(self, name):
        self.until("'%s' to take a press" % name, lambda: self.obj(name).get("hit"))
        self.down(*self.where(name))
        self.up()

    def scene(self):
        return (self.probe() or {}).get("scene")

    def wait_scene(self, name, seconds=30):
        self.until("scene %s" % name, lambda: self.scene() == name, seconds)
        self.b.pump(0.3)  # its first frames drawn

    def shown(self, name):
        o = (self.probe(name) or {}).get("object", {})
        return o.get("found") and o.get("active")

    def wait_won(self):
        self.until("the level-complete panel", lambda: self.shown("panel.gameover"))
        self.b.pump(1.0)  # the panel's own entrance

    def take_prize(self, name="btn.win", tries=8):
        """Taps the prize until the level is won: as a player would, again if the first
        tap came before the level was ready for it."""
        for _ in range(tries):
            self.tap(name)
            try:
                self.until("the level-complete panel", lambda: self.shown("panel.gameover"), 1.5)
                break
            except Fail:
                continue
        self.wait_won()

    def drag_from(self, name, steps):
        """Presses name and moves by each (dx, dy) of steps in world units from there, the
        pointer held (the object follows it, so the way is measured from the start)."""
        self.until("'%s' to take a press" % name, lambda: self.obj(name).get("hit"))
        o = self.obj(name)
        x, y = self.where(name)
        r = self.b.js("(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height]; })()")
        self.down(x, y)
        for dx, dy in steps:
            self.move(x + dx * o["fxPerWorld"] * r[0], y + dy * o["fyPerWorld"] * r[1])


# Level 1: start the car, lift the stone high and hold it until the car is past, let go,
# and tap the trophy.
def play_level1(g):
    g.tap("car")
    g.drag_from("stone", [(0, 0.36 * i) for i in range(1, 11)])
    g.until("the car to pass the stone", lambda: g.obj("car")["fx"] > g.obj("stone")["fx"] + 0.05, 20)
    g.up()
    g.take_prize()


# Level 2: lift the chains one by one until the prize shows under one, then take it.
def play_level2(g):
    for i in range(4):
        g.drag_from("chain.%d" % i, [(0, 0.5 * k) for k in range(1, 9)])
        g.up()
        g.b.pump(0.5)
        if g.obj("btn.win").get("hit"):
            break
    g.take_prize()


# ---------------------------------------------------------------- the run

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(site):
    handler = lambda *a, **k: QuietHandler(*a, directory=str(site), **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("out")
    ap.add_argument("--reference-menu")
    ap.add_argument("--floor", help="folder of floor.html, a bare SDL2 page to time against")
    ap.add_argument("--levels", help="scene names, comma-separated, each opened (zestoria.html?scene=NAME), "
                                     "drawn and pictured without an error")
    a = ap.parse_args()
    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    server = serve(pathlib.Path(a.site))
    url = "http://127.0.0.1:%d/zestoria.html" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="zestoria-chromium-")
    browser = None
    step = "starting chromium"
    try:
        browser = Browser(profile)
        g = Game(browser)

        step = "the menu's first frame"
        browser.call("Page.navigate", url=url)
        g.until("the first frame", lambda: browser.js("typeof Module !== 'undefined' && Module.zestoriaFirstFrame"), 60)
        first_frame_ms = browser.js("Module.zestoriaFirstFrame")
        g.wait_scene("SceneMenu")
        browser.pump(1.5)  # the menu's buttons settle in
        first_load = {u.rsplit("/", 1)[-1]: n for u, n in browser.bytes.values()}
        size = sum(first_load.values())
        menu = grid(browser.screenshot(out / "menu.png"))
        check_varied(menu, "the menu")
        menu_difference = -1
        if a.reference_menu:
            menu_difference = difference(menu, grid(pathlib.Path(a.reference_menu).read_bytes()))
            if menu_difference > 12:
                raise Fail("the menu differs from the desktop's picture of it (mean difference %.1f)" % menu_difference)

        step = "level 1 by mouse"
        g.tap("level.1")
        g.wait_scene("GS1")
        audio = browser.js("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
        if audio != "running":
            raise Fail("the sound is not playing after the first click (audio: %s)" % audio)
        play_level1(g)
        browser.screenshot(out / "level1_won.png")
        if g.probe()["stored"][0] not in WIN_STATUSES:
            raise Fail("level 1 is not stored as won")

        step = "progress after a reload"
        browser.pump(1.0)  # the copy to IndexedDB finishes
        browser.call("Page.reload")
        g.until("the page to load again", lambda: browser.js("typeof Module !== 'undefined' && Module.zestoriaFirstFrame"), 60)
        g.wait_scene("SceneMenu")
        stored = g.probe()["stored"]
        if stored[0] not in WIN_STATUSES or stored[1] != PLAY:
            raise Fail("after the reload levels 1 and 2 are %s, not won and open" % stored[:2])

        step = "the page hidden and shown again"
        # As a browser does when the player switches tabs or apps: the page gets no frames
        # while hidden, so its sound is held too.
        def visibility(hidden):
            browser.js("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
                       "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '%s'});"
                       "document.dispatchEvent(new Event('visibilitychange'))" % (
                           "true" if hidden else "false", "hidden" if hidden else "visible"))
        g.until("the music to play", lambda: g.probe()["audio"] == "playing")
        visibility(True)
        g.until("the sound to be held", lambda: g.probe()["audio"] == "held", 5)
        visibility(False)
        g.until("the sound to play again", lambda: g.probe()["audio"] == "playing", 5)

        step = "the store page"
        # It opens in a new tab; the test notes the address instead of leaving the page.
        browser.js("window.open = (url, target) => { window.zestoriaOpened = [url, target]; return null; }")
        g.tap("menu.store")
        g.until("the store panel", lambda: g.shown("panel.store"))
        g.tap("store.open")
        opened = g.until("the store page to open", lambda: browser.js("window.zestoriaOpened || null"), 5)
        if not opened[0].startswith("https://") or opened[1] != "_blank":
            raise Fail("the store page opened as %s" % opened)
        g.until("the store panel to close", lambda: not g.shown("panel.store"), 5)  # it closes as it opens

        step = "level 2 by touch"
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        touch = Game(browser, touch=True)
        browser.pump(1.0)
        touch.tap("level.2")
        touch.wait_scene("GS2")
        play_level2(touch)
        browser.screenshot(out / "level2_won_by_touch.png")

        for name in a.levels.split(",") if a.levels else []:
            step = "opening %s" % name
            browser.console.clear()
            browser.call("Page.navigate", url=url + "?scene=" + name)
            g.wait_scene(name)
            browser.pump(0.7)
            check_varied(grid(browser.screenshot(out / ("level_%s.png" % name))), name)
            trouble = [l for l in browser.console if "exception" in l or "error" in l.lower()]
            if trouble:
                raise Fail("%s said: %s" % (name, "\n".join(trouble)))

        step = "timing the first frame"
        # Warm loads of the game and of the floor, alternating (the browser has started
        # and compiled shaders by now, for both alike), three of each; medians.
        game_ms, floor_ms = [], []
        floor_server = serve(pathlib.Path(a.floor)) if a.floor else None
        for _ in range(3):
            browser.call("Page.navigate", url=url)
            g.until("the game's first frame", lambda: browser.js(
                "typeof Module !== 'undefined' && Module.zestoriaFirstFrame"), 60)
            game_ms.append(browser.js("Module.zestoriaFirstFrame"))
            if floor_server:
                browser.console.clear()
                browser.call("Page.navigate", url="http://127.0.0.1:%d/floor.html" % floor_server.server_address[1])
                line = g.until("the floor's frame", lambda: next(
                    (l for l in browser.console if l.startswith("first-frame ")), None), 60)
                floor_ms.append(int(line.split("presented=")[1]) / 1e6)
        if floor_server:
            floor_server.shutdown()
        median = lambda v: sorted(v)[len(v) // 2]
        timing = "first menu frame %.0f ms after the page began loading on the first visit; warm, %.0f ms" % (
            first_frame_ms, median(game_ms))
        if floor_ms:
            timing += " against %.0f ms for the floor (a bare SDL2 page showing one frame), %.2fx" % (
                median(floor_ms), median(game_ms) / median(floor_ms))
        print("browser test: passed; %s; menu picture within %.1f of the desktop's; page download %d bytes (%s)" % (
            timing, menu_difference, size, ", ".join("%s %d" % kv for kv in sorted(first_load.items()))))
        return 0
    except Fail as e:
        print("browser test: failed at %s: %s" % (step, e), file=sys.stderr)
        if browser:
            try:
                browser.screenshot(out / "failure.png")
            except Exception:
                pass
            print("\n".join(browser.console[-30:]), file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
