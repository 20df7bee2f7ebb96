#!/usr/bin/python3
"""Serves a folder made by web/site.py as a real server should (web/serve.sh; the browser
test serves the page with it too):
  - a file's brotli or gzip copy (FILE.br, FILE.gz) when the browser accepts it, with
    Content-Encoding and the plain file's type;
  - the types browsers insist on: application/wasm (or the WebAssembly cannot compile as
    it downloads) and application/manifest+json;
  - files named by their content (NAME.<12 hex digits>.EXT) kept by browsers for a year,
    everything else (the page, its manifest, its service worker) checked each time.

Usage: serve.py DIR [PORT] [ADDRESS]   (port 0: any free one)
"""
import http.server
import re
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".json": "application/json",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = None  # pathlib.Path, set by serve()

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/") or "index.html"
        path = (self.root / name).resolve()
        suffix = "." + name.rsplit(".", 1)[-1] if "." in name else ""
        if self.root not in path.parents or not path.is_file() or name.endswith((".gz", ".br")):
            return self.send_error(404)
        accepted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        encoding = None
        for enc, ext in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepted and path.with_name(path.name + ext).is_file():
                encoding, path = enc, path.with_name(path.name + ext)
                break
        data = path.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)


def serve(root, port=0, address="127.0.0.1"):
    """Starts serving root on a thread; returns the server (.server_address, .shutdown())."""
    handler = type("SiteHandler", (Handler,), {"root": root.resolve()})
    server = http.server.ThreadingHTTPServer((address, port), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


if __name__ == "__main__":
    import pathlib
    root = pathlib.Path(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    server = serve(root, port, address)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
