#!/usr/bin/python3
"""Cuts the fonts the browser build ships down to what the game draws.

Usage: subset_fonts.py SOURCE_TREE OUT_DIR TEXT_FONT BOLD_FONT EMOJI_FONT

Every character of the game's code (string literals, \\u escapes) goes into both the text
fonts and the emoji font, with printable Latin-1 for the text fonts. Afterwards every
"emoji:..." sprite of the code is looked up in the cut-down emoji font; one that is missing
fails the build, so a new emoji cannot go missing in the browser unnoticed.
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

CODE_DIRS = ["app", "core", "engine", "levels", "services", "ui"]
# Shaping controls a sequence may hold that are not glyphs of their own.
CONTROLS = {0x200D, 0xFE0E, 0xFE0F}


def code_files(root):
    for d in CODE_DIRS:
        for f in sorted((root / d).rglob("*")):
            if f.suffix in (".cpp", ".h"):
                yield f


def characters(text):
    found = {ord(c) for c in text if ord(c) > 0x7E}
    for m in re.finditer(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})", text):
        found.add(int(m.group(1) or m.group(2), 16))
    return found


def cut(src, dst, unicodes):
    options = subset.Options()
    options.layout_features = ["*"]  # keeps emoji sequences built by ligature
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(str(src), options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(unicodes))
    sub.subset(font)
    # Written only when it changed, so the page is not packed again for nothing.
    tmp = dst.with_name(dst.name + ".new")
    subset.save_font(font, str(tmp), options)
    if dst.exists() and dst.read_bytes() == tmp.read_bytes():
        tmp.unlink()
    else:
        tmp.replace(dst)


def main():
    root, out, text_font, bold_font, emoji_font = map(pathlib.Path, sys.argv[1:6])
    out.mkdir(parents=True, exist_ok=True)
    used, emoji = set(), set()
    for f in code_files(root):
        text = f.read_text(encoding="utf-8")
        used |= characters(text)
        # (a comment's "emoji:X" is no sprite)
        emoji |= {e for e in re.findall(r'"emoji:([^"]+)"', text) if any(ord(c) > 0x7E for c in e)}
    latin = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    cut(text_font, out / "DejaVuSans.ttf", latin | used)
    cut(bold_font, out / "DejaVuSans-Bold.ttf", latin | used)
    # Keycap emoji are a digit, a selector and a cap.
    cut(emoji_font, out / "NotoColorEmoji.ttf", used | set(range(0x30, 0x3A)) | {0x23, 0x2A, 0x20E3})

    cmap = TTFont(str(out / "NotoColorEmoji.ttf")).getBestCmap()
    missing = sorted(e for e in emoji if any(ord(c) not in cmap for c in e if ord(c) not in CONTROLS))
    if missing:
        sys.exit("subset_fonts: no glyph in %s for %s" % (emoji_font, " ".join(missing)))
    sizes = {p.name: p.stat().st_size for p in sorted(out.iterdir())}
    print("fonts: %d characters of the game's code, %d emoji sprites; %s" % (
        len(used), len(emoji), ", ".join("%s %d bytes" % kv for kv in sizes.items())))


if __name__ == "__main__":
    main()
