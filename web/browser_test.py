#!/usr/bin/python3
"""Plays the browser build in headless Chromium, with the browser's own input events.

Usage: browser_test.py SITE_DIR OUT_DIR --reference-menu PNG --floor DIR --levels GS1,GS2,...

SITE_DIR is the site web/build.sh made, served as web/serve.py serves it (compressed, with
its types and cache headers), and driven through Chromium's DevTools protocol in four
browsers of their own, each from a first visit:
  1. a phone (844x390, 3 pixels to the CSS pixel, touch events only, never a mouse event):
     a first visit on a slow line shows the loading bar moving; the first touch starts the
     sound and puts the page in fullscreen; level 1 won by touch; the manifest, its icons
     and the browser's installability check once the service worker runs; a reload with the
     server stopped and the network off reaches the menu; a new build put on the server is
     taken up by the next visit while the game in progress plays on; a second tab shows
     that the game is open in another tab, takes over with its button (the first stands
     down) and each tab's wins survive the other's saves;
  2. the same phone without WebGL: the menu fills the letterboxed area as with WebGL, and a
     touch opens a level;
  3. a desktop browser: the menu close to the desktop build's own picture of it, level 1 won
     with the mouse (the sound runs after that first click), progress after a reload, the
     page hidden and shown (the sound held and back), the store page in a new tab, level 2
     won by touch, and every level named opened by its address, drawn and pictured;
  4. timing: first visits and offline repeat visits of the page and of the floor (a bare
     SDL2 page in the same kind of site), alternating, three of each;
  5. the phone's frame rate: the floor page's; every level that moves by itself (seen in 3)
     at the full 3x, for the heaviest; the menu and the heaviest level at the pixel ratio the
     game chose (which must be 1.5 to 3) and at the full 3x, with 1:1 crops of the menu at
     both (ratio_crops.png).
The game is read through its probe (app/web_probe.cpp) only to know where things are and
when to go on. Screenshots go to OUT_DIR. Exits 1 on the first step that fails, with its
picture (failure.png) and the page's last console lines; every check either holds or fails.
"""
import argparse
import base64
import json
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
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

PHONE = dict(width=844, height=390, deviceScaleFactor=3, mobile=True,
             screenOrientation={"type": "landscapePrimary", "angle": 90})


class Chrome:
    """A headless Chromium of its own profile, driven through its DevTools protocol."""

    def __init__(self, profile, extra=()):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise Fail("no chromium (web/deps.sh with WEB_TEST_DEPS=1 installs it)")
        # The sound policy of a real browser: a page's audio starts only after a gesture.
        args = [exe, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", "--user-data-dir=" + profile, "--window-size=1280,720",
                "--no-first-run", "--no-default-browser-check",
                "--autoplay-policy=document-user-activation-required", *extra, "about:blank"]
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
        self.port = int(port_file.read_text().split()[0])
        self.tabs = []

    def first_tab(self):
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % self.port))
        return self._tab(next(p for p in pages if p["type"] == "page")["id"])

    def new_tab(self):
        browser = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/version" % self.port))
        ws = websocket.create_connection(browser["webSocketDebuggerUrl"], suppress_origin=True)
        ws.send(json.dumps({"id": 1, "method": "Target.createTarget", "params": {"url": "about:blank"}}))
        while True:
            msg = json.loads(ws.recv())
            if msg.get("id") == 1:
                break
        ws.close()
        return self._tab(msg["result"]["targetId"])

    def _tab(self, target):
        tab = Tab("ws://127.0.0.1:%d/devtools/page/%s" % (self.port, target))
        self.tabs.append(tab)
        return tab

    def close(self):
        for tab in self.tabs:
            tab.ws.close()
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Tab:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.bytes = {}
        for method in ("Runtime.enable", "Page.enable", "Network.enable"):
            self.call(method)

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
        """The expression's value (a promise's, once it settles)."""
        try:
            r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        except Fail as e:
            if "navigated or closed" in str(e) or "context" in str(e):
                return None  # a page being replaced by the next: there is nothing to read yet
            raise
        if "exceptionDetails" in r:
            raise Fail("page script failed: %s (%s)" % (expression, r["exceptionDetails"].get("text")))
        return r["result"].get("value")

    def screenshot(self, path):
        png = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        pathlib.Path(path).write_bytes(png)
        return png

    def phone(self):
        """An 844x390 phone held sideways, 3 pixels to the CSS pixel, touch only."""
        self.call("Emulation.setDeviceMetricsOverride", **PHONE)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def network(self, offline=False, bytes_per_second=-1):
        self.call("Network.emulateNetworkConditions", offline=offline, latency=40 if bytes_per_second > 0 else 0,
                  downloadThroughput=bytes_per_second, uploadThroughput=bytes_per_second)

    def open(self, url, seconds=60):
        """Loads url and waits for the program's first frame; its time (ms from the start of
        the page's load)."""
        self.leaving()
        self.call("Page.navigate", url=url)
        return self.first_frame(seconds)

    def reload(self, seconds=60):
        self.leaving()
        self.call("Page.reload")
        return self.first_frame(seconds)

    def leaving(self):
        """Marks the page shown now, so that first_frame waits for the next one's."""
        self.js("window.zestoriaLeft = true")

    def first_frame(self, seconds=60):
        return until(self, "the first frame", lambda: self.js(
            "!window.zestoriaLeft && typeof Module !== 'undefined' && Module.zestoriaFirstFrame"), seconds)

    def boot_text(self):
        """The page's own message over the game ('' when it shows none)."""
        return self.js("(() => { const b = document.getElementById('boot');"
                       " return b && !b.classList.contains('gone') && b.classList.contains('message') ?"
                       " document.getElementById('note').textContent : ''; })()")


def until(tab, what, pred, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        got = pred()
        if got:
            return got
        tab.pump(0.05)
    raise Fail("waited %g s for %s; the page said: %s" % (seconds, what, "\n".join(tab.console[-15:])))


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
        return until(self.b, what, pred, seconds)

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


# Level 2: lift the chains one by one until the prize shows under one, then let go and take
# it at once, before that chain has sunk back with it.
def play_level2(g):
    for i in range(4):
        g.drag_from("chain.%d" % i, [(0, 0.5 * k) for k in range(1, 9)])
        g.b.pump(0.2)
        up = g.obj("btn.win").get("hit")
        g.up()
        if up:
            break
        g.b.pump(0.5)
    g.take_prize()


# ---------------------------------------------------------------- the run

WEB = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(WEB))
import serve  # noqa: E402  (web/serve.py: the page is served as a real server would)

AUDIO = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
ANOTHER_TAB = "Zestoria is open in another tab"
shots = None       # the folder of screenshots
current = None     # the tab a failure is pictured from


def visibility(tab, hidden):
    """The page hidden or shown, as a browser does when the player switches tabs or apps."""
    tab.js("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
           "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '%s'});"
           "document.dispatchEvent(new Event('visibilitychange'))" % (
               "true" if hidden else "false", "hidden" if hidden else "visible"))


def tap_element(tab, element_id):
    """A finger's tap on an element of the page (not the game)."""
    r = tab.js("(() => { const r = document.getElementById('%s').getBoundingClientRect();"
               " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % element_id)
    touch = Game(tab, touch=True)
    touch.down(*r)
    touch.up()


def phone_first_visit(tab, url):
    """A first visit on a slow line: the bar shows from the start and moves with the bytes."""
    tab.network(bytes_per_second=300_000)
    tab.leaving()
    tab.call("Page.navigate", url=url)
    seen, shot = [], False
    end = time.time() + 90
    while time.time() < end:
        progress, done = tab.js("[document.getElementById('boot') ? document.getElementById('boot').dataset.progress"
                                " || null : null, !window.zestoriaLeft && !!(window.Module && Module.zestoriaFirstFrame)]")
        if done:
            break
        if progress is not None and (not seen or float(progress) != seen[-1]):
            seen.append(float(progress))
            if not shot and 0.3 < seen[-1] < 0.7:
                tab.screenshot(shots / "loading.png")
                shot = True
        tab.pump(0.05)
    else:
        raise Fail("no first frame within 90 s on the slow line (progress seen: %s)" % seen)
    tab.network()
    moving = [v for v in seen if 0 < v < 0.9]
    if not seen or seen[0] > 0.2 or len(moving) < 4 or moving != sorted(moving) or not shot:
        raise Fail("the loading bar did not move from the start with the download: %s" % seen)
    return len(moving)


def installable(tab):
    """The manifest, its icons at their sizes, the worker in charge, no installability error."""
    until(tab, "the service worker to control the page", lambda: tab.js("!!navigator.serviceWorker.controller"), 30)
    manifest = tab.js("fetch('manifest.webmanifest').then(r => r.headers.get('Content-Type').startsWith("
                      "'application/manifest+json') ? r.json() : null)")
    if not manifest:
        raise Fail("the manifest is not served as application/manifest+json")
    for field in ("name", "short_name", "start_url", "display", "orientation", "theme_color", "background_color"):
        if not manifest.get(field):
            raise Fail("the manifest has no %s" % field)
    icons = [(i["src"], int(i["sizes"].split("x")[0])) for i in manifest["icons"]]
    if {"maskable", "any"} - {i["purpose"] for i in manifest["icons"]} or {192, 512} - {n for _, n in icons}:
        raise Fail("the manifest's icons lack a size or purpose: %s" % manifest["icons"])
    icons += [(tab.js("document.querySelector('link[rel=%s]').getAttribute('href')" % rel), size)
              for rel, size in (("apple-touch-icon", 180), ("icon", 32))]
    for src, size in icons:
        got = tab.js("new Promise(ok => { const i = new Image(); i.onload = () => ok([i.naturalWidth, i.naturalHeight]);"
                     " i.onerror = () => ok(null); i.src = %s; })" % json.dumps(src))
        if got != [size, size]:
            raise Fail("icon %s is %s, not %dx%d" % (src, got, size, size))
    errors = tab.call("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise Fail("the browser would not install the page: %s" % errors)


def new_build_taken_up(tab, g, site, url):
    """A new build put on the server while a game runs: its worker takes over without
    reloading the page, the game plays on, and the next visit is the new build."""
    page = site / "zestoria.html"
    page.write_text(page.read_text().replace("<title>Zestoria</title>",
                                             "<title>Zestoria</title>\n<meta name=\"build\" content=\"next\">"))
    worker = site / "sw.js"
    text = worker.read_text()
    old = re.search(r"const BUILD = '([0-9a-f]+)';", text).group(1)
    worker.write_text(text.replace(old, old + "next"))
    for stale in (page.with_name(page.name + ".gz"), page.with_name(page.name + ".br"),
                  worker.with_name(worker.name + ".gz"), worker.with_name(worker.name + ".br")):
        stale.unlink(missing_ok=True)
    started = tab.js("Module.zestoriaFirstFrame")
    tab.js("navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => true)")
    until(tab, "the new build's cache alone", lambda: tab.js("caches.keys()") == ["zestoria-" + old + "next"], 30)
    g.tap("level.1")  # the game in progress plays on
    g.wait_scene("GS1")
    if tab.js("Module.zestoriaFirstFrame") != started:
        raise Fail("the page was reloaded under the player")
    tab.reload()
    if not tab.js("!!document.querySelector('meta[name=build]')"):
        raise Fail("the next visit did not get the new build")
    g.wait_scene("SceneMenu")


def two_tabs(chrome, tab1, url):
    """A second tab waits with a notice; taking over makes the first stand down; each tab's
    wins survive the other's saves."""
    global current
    tab2 = current = chrome.new_tab()
    tab2.phone()
    tab2.call("Page.navigate", url=url)
    until(tab2, "the notice in the second tab", lambda: tab2.boot_text() == ANOTHER_TAB, 20)
    if tab2.js("!!Module.calledRun"):
        raise Fail("the second tab started the game too")
    tab2.screenshot(shots / "second_tab.png")

    tab2.call("Page.bringToFront")
    tab2.leaving()
    tap_element(tab2, "action")  # "Play here"
    until(tab1, "the first tab to stand down", lambda: tab1.boot_text() == ANOTHER_TAB, 20)
    tab2.first_frame()
    g2 = Game(tab2, touch=True)
    g2.wait_scene("SceneMenu")
    if g2.probe()["stored"][0] not in WIN_STATUSES:
        raise Fail("the tab that took over lost the first tab's win of level 1")
    g2.tap("level.2")
    g2.wait_scene("GS2")
    tab2.pump(1.0)  # the page settles into fullscreen (asked for at this first touch)
    play_level2(g2)
    tab2.pump(1.0)  # stored

    # The first tab, stood down, holds an older copy: asked to store it, it must not.
    tab1.js("Module.zestoriaPersist(); document.dispatchEvent(new Event('visibilitychange')); true")
    tab1.pump(1.5)
    tab2.reload()
    g2.wait_scene("SceneMenu")
    if g2.probe()["stored"][1] not in WIN_STATUSES:
        raise Fail("the stood-down tab stored its older copy over the level 2 win")

    # And back: the first tab takes over again and sees both wins.
    current = tab1
    tab1.call("Page.bringToFront")
    tab1.leaving()
    tap_element(tab1, "action")
    until(tab2, "the second tab to stand down", lambda: tab2.boot_text() == ANOTHER_TAB, 20)
    tab1.first_frame()
    g1 = Game(tab1, touch=True)
    g1.wait_scene("SceneMenu")
    stored = g1.probe()["stored"]
    if stored[0] not in WIN_STATUSES or stored[1] not in WIN_STATUSES:
        raise Fail("after taking over again levels 1 and 2 are %s, not both won" % stored[:2])


def phone(chrome, url, site, server):
    """The phone's run: everything with touch only, from a first visit on."""
    global current
    tab = current = chrome.first_tab()
    tab.phone()
    steps = phone_first_visit(tab, url)
    g = Game(tab, touch=True)
    g.wait_scene("SceneMenu")
    tab.pump(1.5)
    menu = grid(tab.screenshot(shots / "phone_menu.png"))
    check_varied(menu, "the phone's menu")

    if tab.js(AUDIO) == "running":
        raise Fail("the sound runs before any gesture, so this browser cannot show what a touch does")
    g.tap("level.1")  # the first gesture of all, a touch
    g.wait_scene("GS1")
    until(tab, "the sound to run after the first touch", lambda: tab.js(AUDIO) == "running", 3)
    if not tab.js("!!document.fullscreenElement"):
        raise Fail("the first touch did not put the page in fullscreen")
    tab.screenshot(shots / "phone_fullscreen.png")
    play_level1(g)
    if g.probe()["stored"][0] not in WIN_STATUSES:
        raise Fail("level 1 is not stored as won")
    # A phone's browser may suspend the sound of a page it hides: shown again, it plays.
    visibility(tab, True)
    tab.js("Module.SDL2.audioContext.suspend()")
    visibility(tab, False)
    until(tab, "the sound to run again once the page is shown", lambda: tab.js(AUDIO) == "running", 3)

    installable(tab)

    # Offline: the server gone and the network off, a reload still reaches the menu.
    port = server.server_address[1]
    server.shutdown()
    server.server_close()
    tab.network(offline=True)
    tab.reload()
    g.wait_scene("SceneMenu")
    if g.probe()["stored"][0] not in WIN_STATUSES:
        raise Fail("offline, level 1 is no longer won")
    tab.network()
    server = serve.serve(site, port)

    new_build_taken_up(tab, g, site, url)
    two_tabs(chrome, tab, url)
    return menu, steps, server


def no_webgl(chrome, url, phone_menu):
    """A phone browser without WebGL: the picture fills the letterboxed area at the
    canvas's size (as the phone's picture with WebGL does), and a touch lands where it is."""
    global current
    tab = current = chrome.first_tab()
    tab.phone()
    if tab.js("!!document.createElement('canvas').getContext('webgl')"):
        raise Fail("the browser started without WebGL still has it")
    tab.open(url)
    g = Game(tab, touch=True)
    g.wait_scene("SceneMenu")
    tab.pump(1.5)
    menu = grid(tab.screenshot(shots / "no_webgl.png"))
    check_varied(menu, "the menu without WebGL")
    d = difference(menu, phone_menu)
    if d > 12:
        raise Fail("without WebGL the menu differs from the phone's menu with it (mean difference %.1f)" % d)
    if not any("no WebGL" in line for line in tab.console):
        raise Fail("the game did not say it draws without WebGL")
    g.tap("level.1")
    g.wait_scene("GS1")

    # A browser that cannot run the game, or cannot keep the player's progress, says so.
    for script, message in (("delete window.WebAssembly", "Zestoria cannot start in this browser: it has no WebAssembly"),
                            ("Object.defineProperty(window, 'indexedDB', {value: undefined})",
                             "This browser does not let Zestoria keep your progress")):
        script = tab.call("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]
        tab.leaving()
        tab.call("Page.navigate", url=url)
        until(tab, "the page to say: " + message, lambda: (tab.boot_text() or "").startswith(message), 30)
        tab.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)
    tap_element(tab, "action")  # "Play without saving"
    tab.first_frame()
    return d


def desktop(chrome, url, reference_menu, levels):
    """A desktop browser, mouse first: the menu against the desktop build's, level 1 by mouse,
    progress after a reload, the page hidden and shown, the store page, level 2 by touch,
    and every level opened by its address."""
    global current
    tab = current = chrome.first_tab()
    g = Game(tab)
    tab.open(url)
    g.wait_scene("SceneMenu")
    tab.pump(1.5)  # the menu's buttons settle in
    menu = grid(tab.screenshot(shots / "menu.png"))
    check_varied(menu, "the menu")
    menu_difference = difference(menu, grid(pathlib.Path(reference_menu).read_bytes()))
    if menu_difference > 12:
        raise Fail("the menu differs from the desktop's picture of it (mean difference %.1f)" % menu_difference)

    g.tap("level.1")
    g.wait_scene("GS1")
    audio = tab.js(AUDIO)
    if audio != "running":
        raise Fail("the sound is not playing after the first click (audio: %s)" % audio)
    play_level1(g)
    tab.screenshot(shots / "level1_won.png")
    if g.probe()["stored"][0] not in WIN_STATUSES:
        raise Fail("level 1 is not stored as won")

    tab.pump(1.0)  # the copy to IndexedDB finishes
    tab.reload()
    g.wait_scene("SceneMenu")
    stored = g.probe()["stored"]
    if stored[0] not in WIN_STATUSES or stored[1] != PLAY:
        raise Fail("after the reload levels 1 and 2 are %s, not won and open" % stored[:2])

    # As a browser does when the player switches tabs or apps: the page gets no frames
    # while hidden, so its sound is held too.
    g.until("the music to play", lambda: g.probe()["audio"] == "playing")
    visibility(tab, True)
    g.until("the sound to be held", lambda: g.probe()["audio"] == "held", 5)
    visibility(tab, False)
    g.until("the sound to play again", lambda: g.probe()["audio"] == "playing", 5)

    # The store page opens in a new tab; the test notes the address instead of leaving.
    tab.js("window.open = (url, target) => { window.zestoriaOpened = [url, target]; return null; }")
    g.tap("menu.store")
    g.until("the store panel", lambda: g.shown("panel.store"))
    g.tap("store.open")
    opened = g.until("the store page to open", lambda: tab.js("window.zestoriaOpened || null"), 5)
    if not opened[0].startswith("https://") or opened[1] != "_blank":
        raise Fail("the store page opened as %s" % opened)
    g.until("the store panel to close", lambda: not g.shown("panel.store"), 5)  # it closes as it opens

    tab.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    touch = Game(tab, touch=True)
    tab.pump(1.0)
    touch.tap("level.2")
    touch.wait_scene("GS2")
    play_level2(touch)
    tab.screenshot(shots / "level2_won_by_touch.png")

    # Each level's frames drawn over half a second once it has had time to settle: the levels
    # that go on moving by themselves, whose frame rate the phone's run measures.
    tab.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_DRAWN)
    moving = []
    for name in levels:
        tab.console.clear()
        tab.call("Page.navigate", url=url + "?scene=" + name)
        g.wait_scene(name)
        tab.pump(0.7)
        drawn = tab.js("window.zestoriaDrawn")
        tab.pump(0.5)
        if tab.js("window.zestoriaDrawn") - drawn >= 10:
            moving.append(name)
        check_varied(grid(tab.screenshot(shots / ("level_%s.png" % name))), name)
        trouble = [line for line in tab.console if "exception" in line or "error" in line.lower()]
        if trouble:
            raise Fail("%s said: %s" % (name, "\n".join(trouble)))
    return menu_difference, moving


def timing(chrome, url, floor_url, rounds=3):
    """First visits (nothing of the site kept) and offline repeat visits (the service
    worker's copy, no network) of the game and of the floor, alternating; medians. Also
    what the game's first visit downloaded, as sent (compressed)."""
    global current
    tab = current = chrome.first_tab()
    times = {(page, visit): [] for page in ("game", "floor") for visit in ("first", "offline")}
    sent = {}
    for _ in range(rounds):
        for page, address in (("game", url), ("floor", floor_url)):
            origin = address.split("/", 3)[:3]
            tab.call("Page.navigate", url="about:blank")
            tab.call("Storage.clearDataForOrigin", origin="/".join(origin), storageTypes="all")
            tab.call("Network.clearBrowserCache")
            tab.bytes.clear()
            times[page, "first"].append(tab.open(address))
            if page == "game":
                tab.pump(0.5)
                sent = {u.rsplit("/", 1)[-1]: n for u, n in tab.bytes.values() if n}
            until(tab, "the worker to control the page", lambda: tab.js("!!navigator.serviceWorker.controller"), 30)
            tab.network(offline=True)
            times[page, "offline"].append(tab.open(address))
            tab.network()
    return {k: sorted(v)[len(v) // 2] for k, v in times.items()}, sent


def frame_rate(tab, seconds=3):
    """The page's frames a second and its worst gap between two frames (ms) over seconds."""
    tab.js("window.zestoriaFrames = []; (function tick(t) { if (window.zestoriaFrames) {"
           " zestoriaFrames.push(t); requestAnimationFrame(tick); } })(performance.now())")
    tab.pump(seconds)
    times = tab.js("window.zestoriaFrames")
    tab.js("window.zestoriaFrames = null")
    gaps = [b - a for a, b in zip(times, times[1:])]
    return len(gaps) / ((times[-1] - times[0]) / 1000), max(gaps)


def crop(png, x, y, w, h):
    """The pixel rows of a rectangle of a PNG, and its channels."""
    width, _, ch, px = decode_png(png)
    return ch, [bytes(px[(r * width + x) * ch:(r * width + x + w) * ch]) for r in range(y, y + h)]


def encode_png(rows, ch):
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    head = struct.pack(">IIBBBBB", len(rows[0]) // ch, len(rows), 8, 2 if ch == 3 else 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
            chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in rows), 6)) + chunk(b"IEND", b""))


# Counts the frames in which the page drew with WebGL (the game draws only a frame whose
# picture changed), as window.zestoriaDrawn.
COUNT_DRAWN = """(function () {
  var tick = 0, last = -1;
  window.zestoriaDrawn = 0;
  requestAnimationFrame(function next() { tick++; requestAnimationFrame(next); });
  ['drawArrays', 'drawElements'].forEach(function (name) {
    var draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function () {
      if (last !== tick) { last = tick; window.zestoriaDrawn++; }
      return draw.apply(this, arguments);
    };
  });
})();"""


def settled_ratio(tab, g, scene):
    """Waits for scene, and there until the game has settled on its pixel ratio (its first
    second measured, then up to three more at lower ratios); the ratio, which must lie within
    its bounds (1.5 to 3 on this 3x phone)."""
    g.wait_scene(scene)
    until(tab, "the pixel ratio to settle", lambda: tab.js("!!Module.zestoriaRatioSettled"), 15)
    ratio = tab.js("Module.zestoriaDrawingRatio")
    if not 1.5 <= ratio <= 3:
        raise Fail("the phone draws %s at a pixel ratio of %s, outside 1.5 to 3" % (scene, ratio))
    return ratio


def full_ratio(tab):
    """The canvas at the device's full ratio from now on (the game has settled on its own)."""
    tab.js("Module.zestoriaRatioShare = 1; window.dispatchEvent(new Event('resize'))")


def phone_frame_rate(chrome, url, floor_url, moving):
    """The phone's frame rate: the floor page (a bare SDL2 page, its frame shown); every level
    that moves by itself at the device's full 3x, briefly, to find the heaviest; then the menu
    and that level once the game has chosen the pixel ratio it draws at (which must stay
    within 1.5 to 3), and at the full 3x. 1:1 crops of the menu at both go to
    ratio_crops.png. The figures are reported, not judged: a timed test proves nothing on a
    shared machine."""
    global current
    tab = current = chrome.first_tab()
    tab.phone()
    tab.open(floor_url)
    tab.pump(1)
    floor = frame_rate(tab)
    g = Game(tab, touch=True)
    swept = {}
    for name in moving:
        tab.open(url + "?scene=" + name)
        settled_ratio(tab, g, name)
        full_ratio(tab)
        tab.pump(0.7)
        swept[name] = frame_rate(tab, 1.5)
    figures = {}
    heaviest = min(swept, key=lambda name: swept[name][0]) if swept else None
    for scene in ("SceneMenu", heaviest) if heaviest else ("SceneMenu",):
        tab.open(url + ("?scene=" + scene if scene != "SceneMenu" else ""))
        ratio = settled_ratio(tab, g, scene)
        drawn = frame_rate(tab)
        drawn_png = tab.screenshot(shots / "ratio_drawn.png")
        # The full 3x in a visit of its own: within one, a level that goes on by itself would
        # come to its end (level 7 is lost at the first car in its lane, seven seconds in).
        tab.open(url + ("?scene=" + scene if scene != "SceneMenu" else ""))
        settled_ratio(tab, g, scene)
        full_ratio(tab)
        tab.pump(1.5)
        full = frame_rate(tab)
        figures[scene] = ratio, drawn, full
        if scene == "SceneMenu":
            full_png = tab.screenshot(shots / "ratio_full.png")
            (ch, a), (_, b) = crop(full_png, 1100, 650, 420, 300), crop(drawn_png, 1100, 650, 420, 300)
            (shots / "ratio_crops.png").write_bytes(encode_png([x + bytes([255] * 8 * ch) + y for x, y in zip(a, b)], ch))
    return floor, swept, heaviest, figures


def in_browser(name, body, *args, extra=()):
    """Runs body(chrome, *args) in a new headless Chromium with a profile of its own; a
    failure is pictured (failure.png) with the page's last console lines first."""
    profile = tempfile.mkdtemp(prefix="zestoria-%s-" % name)
    chrome = Chrome(profile, extra)
    try:
        return body(chrome, *args)
    except Fail:
        if current:
            try:
                current.screenshot(shots / "failure.png")
                print("\n".join(current.console[-30:]), file=sys.stderr)
            except Exception:
                pass
        raise
    finally:
        chrome.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    global shots
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("out")
    ap.add_argument("--reference-menu", required=True, help="the desktop build's picture of the menu")
    ap.add_argument("--floor", required=True, help="the floor's site, a bare SDL2 page to time against")
    ap.add_argument("--levels", required=True, help="scene names, comma-separated, each opened "
                    "(zestoria.html?scene=NAME), drawn and pictured without an error")
    a = ap.parse_args()
    shots = pathlib.Path(a.out)
    shots.mkdir(parents=True, exist_ok=True)
    levels = [name for name in a.levels.split(",") if name]
    if not levels:
        print("browser test: failed: no levels to open (--levels is empty)", file=sys.stderr)
        return 1
    # The phone's run changes its copy of the site (a new build); the others serve the site.
    copy = pathlib.Path(tempfile.mkdtemp(prefix="zestoria-site-")) / "site"
    shutil.copytree(a.site, copy)
    servers = [serve.serve(copy), serve.serve(pathlib.Path(a.site)), serve.serve(pathlib.Path(a.floor))]
    address = lambda server, page: "http://127.0.0.1:%d/%s" % (server.server_address[1], page)
    step = "the phone"
    try:
        menu, bar_steps, servers[0] = in_browser("phone", phone, address(servers[0], "zestoria.html"), copy, servers[0])
        step = "the phone without WebGL"
        no_webgl_difference = in_browser("nowebgl", no_webgl, address(servers[1], "zestoria.html"), menu,
                                         extra=["--disable-webgl", "--disable-3d-apis"])
        step = "the desktop browser"
        menu_difference, moving = in_browser("desktop", desktop, address(servers[1], "zestoria.html"),
                                             a.reference_menu, levels)
        step = "timing the first frame"
        t, sent = in_browser("timing", timing, address(servers[1], "zestoria.html"), address(servers[2], "floor.html"))
        step = "the phone's frame rate"
        floor, swept, heaviest, figures = in_browser("framerate", phone_frame_rate, address(servers[1], "zestoria.html"),
                                                     address(servers[2], "floor.html"), moving)
        page = sum(n for name, n in sent.items() if not name.endswith(".png") and name != "manifest.webmanifest")
        print("browser test: passed: the phone (touch only) had sound at its first touch, fullscreen, an installable\n"
              "  page, offline play, a new build taken up, one tab at a time; the loading bar moved %d times on a slow\n"
              "  line; the menu without WebGL within %.1f of the phone's, with WebGL within %.1f of the desktop's;\n"
              "  %d levels opened." % (bar_steps, no_webgl_difference, menu_difference, len(levels)))
        print("  first frame, ms from the start of the page's load (medians of 3): first visit %.0f, floor %.0f, %.2fx;"
              " offline repeat visit %.0f, floor %.0f, %.2fx" % (
                  t["game", "first"], t["floor", "first"], t["game", "first"] / t["floor", "first"],
                  t["game", "offline"], t["floor", "offline"], t["game", "offline"] / t["floor", "offline"]))
        print("  the page as sent on a first visit: %d bytes (%s)" % (
            page, ", ".join("%s %d" % kv for kv in sorted(sent.items()))))
        print("  the phone (844x390, 3x), frames a second and worst gap (goal: 55, 33 ms): the floor page %.1f, %.0f ms;"
              " levels moving by themselves at the full 3x: %s" % (
                  floor[0], floor[1], ", ".join("%s %.1f" % (n, f[0]) for n, f in sorted(swept.items(), key=lambda kv: kv[1][0]))))
        for scene, (ratio, drawn, full) in figures.items():
            print("  %s%s: drawn at %.2fx, %.1f frames a second, worst gap %.0f ms (%.2fx the floor page's);"
                  " at the full 3x, %.1f and %.0f ms" % (
                      "the menu" if scene == "SceneMenu" else scene, " (the heaviest moving level)" if scene == heaviest else "",
                      ratio, drawn[0], drawn[1], drawn[0] / floor[0], full[0], full[1]))
        return 0
    except Fail as e:
        print("browser test: failed at %s: %s" % (step, e), file=sys.stderr)
        return 1
    finally:
        for server in servers:
            server.shutdown()
        shutil.rmtree(copy.parent, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
