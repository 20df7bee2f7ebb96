#!/usr/bin/python3
"""Makes the folder a web server serves from the linked program.

Usage: site.py NAME LINKED_DIR SITE_DIR

LINKED_DIR holds NAME.js, NAME.wasm and (if the program has one) NAME.data, as emscripten
linked them. SITE_DIR gets:
  NAME.html             the page: web/shell.html with web/page.js and this build's file list
  manifest.webmanifest  what a browser needs to install the page as an app
  sw.js                 the service worker (web/sw.js) with this build's name and files
  NAME.<hash>.js/.wasm/.data, icon-*.<hash>.png
                        the files named by their content, so a server may let browsers keep
                        them for good (web/serve.sh); the icons rendered from web/icons/*.svg
  *.gz, *.br            gzip and brotli copies of the files worth compressing
The build's name (the service worker's cache) is a hash of the page and the manifest, which
name every other file by its content. Files of earlier builds are removed; a hashed file
already there (with its compressed copies) is kept as it is.
"""
import gzip
import hashlib
import json
import pathlib
import subprocess
import sys

WEB = pathlib.Path(__file__).resolve().parent
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest")
MIN_COMPRESSED = 1024  # smaller files gain nothing from it

# (file, drawing, size in pixels, purpose in the manifest or None when it is not listed)
ICONS = [
    ("icon-192", "icon.svg", 192, "any"),
    ("icon-512", "icon.svg", 512, "any"),
    ("icon-maskable-512", "icon-maskable.svg", 512, "maskable"),
    ("apple-touch-icon", "icon-maskable.svg", 180, None),  # iOS rounds the corners itself
    ("icon-32", "icon.svg", 32, None),                      # the browser tab's icon
]


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(stem, suffix, data):
    return "%s.%s%s" % (stem, content_hash(data), suffix)


def render(svg, size):
    return subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(WEB / "icons" / svg)],
                          check=True, capture_output=True).stdout


def main():
    name, linked, site = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    site.mkdir(parents=True, exist_ok=True)
    files = {}    # site file name -> bytes
    program = {}  # what page.js downloads: key -> {url, as (the name the program asks for), bytes}
    for key in ("js", "wasm", "data"):
        path = linked / ("%s.%s" % (name, key))
        if not path.exists():
            if key == "data":
                continue
            sys.exit("site.py: no %s" % path)
        data = path.read_bytes()
        url = hashed_name(name, "." + key, data)
        files[url] = data
        program[key] = {"url": url, "as": path.name, "bytes": len(data)}

    icons = {}
    for stem, svg, size, _ in ICONS:
        png = render(svg, size)
        icons[stem] = hashed_name(stem, ".png", png)
        files[icons[stem]] = png

    title = "Zestoria" if name == "zestoria" else name.capitalize()
    manifest = {
        "id": name + ".html",
        "name": title,
        "short_name": title,
        "description": "52 one-screen trick puzzles: tap, drag or wait, and think twice.",
        "start_url": name + ".html",
        "scope": ".",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "landscape",
        "theme_color": "#8fd0ef",
        "background_color": "#bfe4f6",
        "icons": [{"src": icons[stem], "sizes": "%dx%d" % (size, size), "type": "image/png", "purpose": purpose}
                  for stem, _, size, purpose in ICONS if purpose],
    }
    files["manifest.webmanifest"] = (json.dumps(manifest, indent=2) + "\n").encode()

    script = "var zestoriaSite = %s;\n%s" % (json.dumps({"name": name, "files": program}),
                                              (WEB / "page.js").read_text())
    page = (WEB / "shell.html").read_text()
    for key, value in (("{{icon-32}}", icons["icon-32"]), ("{{apple-touch-icon}}", icons["apple-touch-icon"]),
                       ("{{page-script}}", script.rstrip("\n"))):
        if key not in page:
            sys.exit("site.py: web/shell.html has no %s" % key)
        page = page.replace(key, value)
    files[name + ".html"] = page.encode()

    build = content_hash(files[name + ".html"] + files["manifest.webmanifest"])
    worker = (WEB / "sw.js").read_text()
    worker = worker.replace("{{build}}", build).replace("{{name}}", name).replace(
        "{{files}}", json.dumps(sorted(files)))
    files["sw.js"] = worker.encode()

    # Write what changed; compress what is worth it; remove what an earlier build left.
    keep = set()
    for file, data in files.items():
        path = site / file
        keep.add(file)
        fresh = not path.exists() or path.read_bytes() != data
        if fresh:
            path.write_bytes(data)
        if not file.endswith(COMPRESSED) or len(data) < MIN_COMPRESSED:
            continue
        keep.update((file + ".gz", file + ".br"))
        if fresh or not (site / (file + ".gz")).exists():
            (site / (file + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))
        if fresh or not (site / (file + ".br")).exists():
            subprocess.run(["brotli", "-f", "-q", "11", "-o", str(site / (file + ".br")), str(path)], check=True)
    for path in site.iterdir():
        if path.name not in keep:
            path.unlink()

    total = [0, 0, 0]
    for file in sorted(files):
        sizes = [len(files[file])] + [
            (site / (file + ext)).stat().st_size if (site / (file + ext)).exists() else len(files[file])
            for ext in (".gz", ".br")]
        total = [a + b for a, b in zip(total, sizes)]
        print("%-36s %9d bytes %9d gzip %9d brotli" % (file, *sizes))
    print("%-36s %9d bytes %9d gzip %9d brotli (build %s)" % ("the site", *total, build))


if __name__ == "__main__":
    main()
