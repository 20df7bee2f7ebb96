#!/usr/bin/env python3
"""Cuts the picture-puzzle drawings into their pieces: one SVG per piece under assets/i/.

Each drawing is written once here; a piece is the same drawing seen through a viewBox over
its cell, with a faint frame so the cut shows; its root says data-cut="piece", so the asset
rules let it draw past its own picture. Run from the repository root after changing
a drawing: python3 tools/make_piece_art.py
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "i")

# ---- scene 30: a sunny lemon orchard, 4 x 4 pieces of 120 (the sun sits in the top-left piece)
ORCHARD = """
<defs>
  <linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#6cc4f0"/><stop offset="1" stop-color="#d6f1fb"/></linearGradient>
  <linearGradient id="river" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#5fb4e6"/><stop offset="1" stop-color="#2f86c8"/></linearGradient>
</defs>
<rect x="0" y="0" width="480" height="480" fill="url(#sky)"/>
<g fill="#ffd23f"><circle cx="62" cy="62" r="34"/>
  <g stroke="#ffb703" stroke-width="7" stroke-linecap="round">
    <line x1="62" y1="8" x2="62" y2="18"/><line x1="62" y1="106" x2="62" y2="116"/><line x1="8" y1="62" x2="18" y2="62"/><line x1="106" y1="62" x2="116" y2="62"/>
    <line x1="24" y1="24" x2="31" y2="31"/><line x1="93" y1="93" x2="100" y2="100"/><line x1="24" y1="100" x2="31" y2="93"/><line x1="93" y1="31" x2="100" y2="24"/>
  </g></g>
<circle cx="52" cy="56" r="4" fill="#7a4b00"/><circle cx="72" cy="56" r="4" fill="#7a4b00"/>
<path d="M50 70 Q62 80 74 70" fill="none" stroke="#7a4b00" stroke-width="4" stroke-linecap="round"/>
<g fill="#ffffff"><ellipse cx="200" cy="60" rx="44" ry="20"/><ellipse cx="232" cy="48" rx="30" ry="22"/><ellipse cx="172" cy="52" rx="24" ry="16"/>
  <ellipse cx="380" cy="100" rx="50" ry="18"/><ellipse cx="410" cy="88" rx="28" ry="20"/><ellipse cx="354" cy="92" rx="22" ry="14"/></g>
<path d="M300 40 q8 -8 16 0 q8 -8 16 0" fill="none" stroke="#2d3a4a" stroke-width="3"/>
<path d="M130 150 q7 -7 14 0 q7 -7 14 0 M160 176 q6 -6 12 0 q6 -6 12 0" fill="none" stroke="#2d3a4a" stroke-width="3"/>
<g><path d="M270 150 C270 112 330 112 330 150 C330 176 310 190 306 200 L294 200 C290 190 270 176 270 150 Z" fill="#ef5b5b"/>
  <path d="M290 118 C282 140 286 176 294 200 L306 200 C314 176 318 140 310 118 Z" fill="#ffd23f"/>
  <path d="M294 200 L292 214 M306 200 L308 214" stroke="#8a5a44" stroke-width="2"/><rect x="290" y="212" width="20" height="14" rx="3" fill="#b07b4f"/></g>
<g><path d="M430 130 L452 160 L430 192 L408 160 Z" fill="#b36bd4" stroke="#7b3fa0" stroke-width="3"/><path d="M408 160 L452 160 M430 130 L430 192" stroke="#7b3fa0" stroke-width="2"/>
  <path d="M430 192 q-12 14 0 26 q12 12 -4 24" fill="none" stroke="#2d3a4a" stroke-width="2"/>
  <g fill="#ffd23f"><path d="M424 204 l8 -4 l0 8 Z"/><path d="M428 228 l8 -4 l0 8 Z"/></g></g>
<path d="M0 250 Q120 170 250 230 Q370 160 480 220 L480 480 L0 480 Z" fill="#8fd06b"/>
<path d="M0 300 Q140 250 260 300 Q380 250 480 290 L480 480 L0 480 Z" fill="#5cb85c"/>
<path d="M300 480 Q330 400 290 350 Q270 320 300 300 L330 300 Q310 330 340 360 Q380 410 370 480 Z" fill="url(#river)"/>
<path d="M318 330 l10 4 M326 380 l14 6 M336 440 l12 4" stroke="#e8f6ff" stroke-width="3" stroke-linecap="round"/>
<g>
  <rect x="84" y="262" width="130" height="96" fill="#fff1d6" stroke="#b07b4f" stroke-width="4"/>
  <path d="M70 268 L149 200 L228 268 Z" fill="#e4572e" stroke="#a83a1b" stroke-width="4" stroke-linejoin="round"/>
  <rect x="184" y="206" width="18" height="36" fill="#8a5a44"/>
  <rect x="134" y="300" width="34" height="58" rx="4" fill="#8a5a44"/><circle cx="160" cy="330" r="3" fill="#ffd23f"/>
  <rect x="98" y="284" width="28" height="26" fill="#9ad8f5" stroke="#b07b4f" stroke-width="3"/>
  <rect x="176" y="284" width="28" height="26" fill="#9ad8f5" stroke="#b07b4f" stroke-width="3"/>
</g>
<g>
  <rect x="412" y="300" width="20" height="90" rx="6" fill="#8a5a44"/>
  <circle cx="422" cy="270" r="56" fill="#3e9b4f"/><circle cx="392" cy="250" r="30" fill="#46a957"/><circle cx="450" cy="248" r="28" fill="#46a957"/>
  <g fill="#ffd23f" stroke="#e0ae12" stroke-width="2"><ellipse cx="398" cy="262" rx="10" ry="8"/><ellipse cx="440" cy="240" rx="10" ry="8"/>
    <ellipse cx="428" cy="290" rx="10" ry="8"/><ellipse cx="456" cy="276" rx="10" ry="8"/><ellipse cx="412" cy="228" rx="10" ry="8"/></g>
</g>
<g>
  <rect x="30" y="404" width="12" height="56" rx="4" fill="#8a5a44"/>
  <circle cx="36" cy="390" r="30" fill="#3e9b4f"/>
  <g fill="#ffd23f" stroke="#e0ae12" stroke-width="2"><ellipse cx="26" cy="384" rx="8" ry="6"/><ellipse cx="48" cy="396" rx="8" ry="6"/></g>
</g>
<path d="M150 480 Q170 420 150 358 L168 358 Q190 420 190 480 Z" fill="#e9c98b"/>
<g>
  <g fill="#ef5b5b"><circle cx="96" cy="430" r="7"/><circle cx="238" cy="410" r="7"/><circle cx="262" cy="452" r="7"/></g>
  <g fill="#ffffff"><circle cx="120" cy="454" r="6"/><circle cx="224" cy="446" r="6"/><circle cx="460" cy="440" r="6"/></g>
  <g fill="#b36bd4"><circle cx="70" cy="462" r="6"/><circle cx="440" cy="420" r="6"/></g>
  <g fill="#ffd23f"><circle cx="96" cy="430" r="3"/><circle cx="238" cy="410" r="3"/><circle cx="262" cy="452" r="3"/></g>
</g>
<g><ellipse cx="226" cy="370" rx="20" ry="12" fill="#ffffff"/><circle cx="246" cy="362" r="9" fill="#ffffff"/><circle cx="249" cy="360" r="2" fill="#2d3a4a"/>
  <rect x="214" y="378" width="4" height="12" fill="#2d3a4a"/><rect x="232" y="378" width="4" height="12" fill="#2d3a4a"/></g>
"""

# ---- scene 47: a fox's face, 3 x 3 pieces of 200
FOX = """
<rect x="0" y="0" width="600" height="600" fill="#bfe6c9"/>
<circle cx="300" cy="320" r="270" fill="#a9dbb6"/>
<path d="M80 40 L250 190 L120 290 Z" fill="#e8742c"/><path d="M116 96 L210 196 L140 250 Z" fill="#2d3a4a"/>
<path d="M520 40 L350 190 L480 290 Z" fill="#e8742c"/><path d="M484 96 L390 196 L460 250 Z" fill="#2d3a4a"/>
<path d="M300 150 C430 150 520 230 530 330 C540 430 420 470 380 520 L300 590 L220 520 C180 470 60 430 70 330 C80 230 170 150 300 150 Z" fill="#f08a3c"/>
<path d="M70 330 C120 400 200 420 250 470 L300 590 L350 470 C400 420 480 400 530 330 C520 440 420 480 380 520 L300 590 L220 520 C180 480 80 440 70 330 Z" fill="#fff7e8"/>
<path d="M300 300 C260 360 250 430 300 470 C350 430 340 360 300 300 Z" fill="#fff7e8"/>
<ellipse cx="200" cy="320" rx="38" ry="44" fill="#fff"/><circle cx="208" cy="326" r="24" fill="#2d3a4a"/><circle cx="216" cy="314" r="8" fill="#fff"/>
<ellipse cx="400" cy="320" rx="38" ry="44" fill="#fff"/><circle cx="392" cy="326" r="24" fill="#2d3a4a"/><circle cx="400" cy="314" r="8" fill="#fff"/>
<path d="M150 262 Q200 236 248 262" fill="none" stroke="#7a3b12" stroke-width="10" stroke-linecap="round"/>
<path d="M352 262 Q400 236 450 262" fill="none" stroke="#7a3b12" stroke-width="10" stroke-linecap="round"/>
<ellipse cx="300" cy="490" rx="30" ry="22" fill="#2d3a4a"/>
<path d="M300 512 L300 540 M270 546 Q300 566 330 546" fill="none" stroke="#2d3a4a" stroke-width="8" stroke-linecap="round"/>
<g stroke="#7a3b12" stroke-width="5" stroke-linecap="round"><line x1="226" y1="500" x2="150" y2="486"/><line x1="226" y1="516" x2="150" y2="526"/>
  <line x1="374" y1="500" x2="450" y2="486"/><line x1="374" y1="516" x2="450" y2="526"/></g>
<ellipse cx="150" cy="420" rx="26" ry="14" fill="#ff9aa2" opacity="0.7"/><ellipse cx="450" cy="420" rx="26" ry="14" fill="#ff9aa2" opacity="0.7"/>
"""

# ---- scene 48: a lighthouse by the sea, 4 x 3 pieces of 180
HARBOUR = """
<defs>
  <linearGradient id="dusk" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#ffb36b"/><stop offset="1" stop-color="#ffe3b0"/></linearGradient>
  <linearGradient id="sea" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#3c9bd6"/><stop offset="1" stop-color="#1d5f99"/></linearGradient>
</defs>
<rect x="0" y="0" width="720" height="540" fill="url(#dusk)"/>
<circle cx="560" cy="150" r="62" fill="#ff7b54"/>
<g fill="#ffffff" opacity="0.9"><ellipse cx="150" cy="80" rx="60" ry="20"/><ellipse cx="190" cy="66" rx="36" ry="22"/><ellipse cx="420" cy="60" rx="46" ry="16"/></g>
<g fill="none" stroke="#2d3a4a" stroke-width="4" stroke-linecap="round"><path d="M300 130 q12 -12 24 0 q12 -12 24 0"/><path d="M380 170 q9 -9 18 0 q9 -9 18 0"/></g>
<rect x="0" y="300" width="720" height="240" fill="url(#sea)"/>
<path d="M0 300 L720 300" stroke="#ffe3b0" stroke-width="4"/>
<path d="M0 330 q30 -12 60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0" fill="none" stroke="#9fd6f5" stroke-width="5"/>
<path d="M0 430 q30 -12 60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0" fill="none" stroke="#7cc3ee" stroke-width="5"/>
<path d="M0 500 q30 -12 60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0" fill="none" stroke="#5fb0e6" stroke-width="5"/>
<path d="M0 270 Q60 240 160 250 Q230 258 250 320 L0 320 Z" fill="#8a6d57"/>
<path d="M0 320 L250 320 Q240 300 200 290 L0 300 Z" fill="#6e5644"/>
<g transform="translate(0 14)">
  <path d="M76 250 L88 70 L148 70 L160 250 Z" fill="#ffffff" stroke="#2d3a4a" stroke-width="4"/>
  <path d="M84 130 L152 130 L155 170 L81 170 Z M80 210 L156 210 L159 250 L77 250 Z M88 70 L148 70 L150 96 L86 96 Z" fill="#ef5b5b"/>
  <rect x="80" y="46" width="76" height="24" fill="#2d3a4a"/>
  <rect x="92" y="18" width="52" height="30" fill="#ffd23f" stroke="#2d3a4a" stroke-width="4"/>
  <path d="M86 18 L118 -4 L150 18 Z" fill="#ef5b5b" stroke="#2d3a4a" stroke-width="4" stroke-linejoin="round"/>
  <path d="M144 24 L250 6 L250 60 Z" fill="#fff3a0" opacity="0.7"/>
  <rect x="108" y="190" width="20" height="40" rx="8" fill="#2d3a4a"/>
  <path d="M70 262 Q118 240 168 262 L168 290 L70 290 Z" fill="#8a6d57"/>
</g>
<g>
  <path d="M380 400 L600 400 L570 450 L410 450 Z" fill="#c0392b" stroke="#2d3a4a" stroke-width="4" stroke-linejoin="round"/>
  <rect x="486" y="220" width="8" height="180" fill="#2d3a4a"/>
  <path d="M480 230 L480 390 L392 390 Z" fill="#ffffff" stroke="#2d3a4a" stroke-width="3"/>
  <path d="M480 270 L480 300 L440 300 Z M480 340 L480 370 L416 370" fill="#4aa3df"/>
  <path d="M500 240 L500 390 L580 390 Z" fill="#ffd23f" stroke="#2d3a4a" stroke-width="3"/>
  <path d="M494 220 L530 230 L494 240 Z" fill="#5cc16a"/>
  <circle cx="440" cy="425" r="7" fill="#ffd23f"/><circle cx="470" cy="425" r="7" fill="#ffd23f"/><circle cx="500" cy="425" r="7" fill="#ffd23f"/>
</g>
<g fill="#ffffff"><ellipse cx="640" cy="500" rx="26" ry="6" opacity="0.5"/><ellipse cx="300" cy="480" rx="30" ry="6" opacity="0.5"/></g>
<g><path d="M640 470 q-6 -30 14 -40 q20 10 14 40 Z" fill="#2d3a4a"/><circle cx="654" cy="424" r="10" fill="#2d3a4a"/></g>
"""


def cut(prefix, drawing, cols, rows, cell, preview=None):
    w, h = cols * cell, rows * cell
    for k in range(cols * rows):
        x, y = (k % cols) * cell, (k // cols) * cell
        frame = (f'<rect x="{x + 2}" y="{y + 2}" width="{cell - 4}" height="{cell - 4}" rx="8" fill="none" '
                 f'stroke="#ffffff" stroke-opacity="0.55" stroke-width="3"/>')
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" data-cut="piece" width="{cell}" height="{cell}" '
               f'viewBox="{x} {y} {cell} {cell}">{drawing}{frame}</svg>\n')
        with open(os.path.join(OUT, f"{prefix}{k}.svg"), "w") as f:
            f.write(svg)
    if preview:
        with open(os.path.join(OUT, f"{preview}.svg"), "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{drawing}</svg>\n')


cut("28_", ORCHARD, 4, 4, 120, "30_picture")
cut("47_", FOX, 3, 3, 200, "47_picture")
cut("48_", HARBOUR, 4, 3, 180, "48_picture")
