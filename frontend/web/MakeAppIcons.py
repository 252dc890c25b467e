#!/usr/bin/env python3
"""The installed page's icons, drawn from the game's own art: the campfire's logs with its flames over
them (placed as the campfire scene places them), on the night around the fire, rendered with rsvg-convert
at the sizes phones ask for:

    icon-192.png, icon-512.png   the launcher's icon: a rounded square, the fire filling most of it
    icon-maskable-512.png        full bleed, the fire inside the middle 60 % that every launcher's mask keeps
    apple-touch-icon.png         180 px, full bleed (the phone rounds it), no transparency

    MakeAppIcons.py --art content/art --out SITE_DIR [--rsvg-convert PATH]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

NIGHT_TOP = "#1d2440"
NIGHT_UNDER = "#3a2a3a"
GLOW = "#ffa64d"

# name, size, corner radius (fraction of the size), how much of the size the fire's group spans
ICONS = [
    ("icon-192.png", 192, 0.22, 0.78),
    ("icon-512.png", 512, 0.22, 0.78),
    ("icon-maskable-512.png", 512, 0.0, 0.56),
    ("apple-touch-icon.png", 180, 0.0, 0.70),
]

# The campfire scene: the flames' centre 0.45 units (45 pixels of art) above the logs' centre.
FIRE_ABOVE_LOGS = 45


def read_art(path):
    """The SVG's inner markup and its size, from the root element's width and height."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    root = re.search(r"<svg\b[^>]*>", text)
    end = text.rfind("</svg>")
    if not root or end < 0:
        sys.exit(f"MakeAppIcons.py: {path}: no <svg> root element")
    size = [re.search(r'\b%s="([0-9.]+)"' % k, root.group(0)) for k in ("width", "height")]
    if not all(size):
        sys.exit(f"MakeAppIcons.py: {path}: the root element has no width and height")
    width, height = (float(m.group(1)) for m in size)
    view_box = re.search(r'\bviewBox="([^"]+)"', root.group(0))
    return {"inner": text[root.end():end], "width": width, "height": height,
            "viewBox": view_box.group(1) if view_box else f"0 0 {width:g} {height:g}"}


def nested(art, x, y):
    return (f'<svg x="{x:g}" y="{y:g}" width="{art["width"]:g}" height="{art["height"]:g}" '
            f'viewBox="{art["viewBox"]}">{art["inner"]}</svg>')


def icon_svg(logs, fire, size, corner, span):
    # The group in art pixels: the logs at the bottom, the flames centred over them.
    fire_x = (logs["width"] - fire["width"]) / 2
    fire_y = logs["height"] / 2 - FIRE_ABOVE_LOGS - fire["height"] / 2
    top = min(0.0, fire_y)
    group_w = max(logs["width"], fire["width"])
    group_h = logs["height"] - top
    scale = span * size / max(group_w, group_h)
    gx = (size - group_w * scale) / 2
    gy = (size - group_h * scale) / 2 + 0.03 * size  # a little low, as a fire sits on the ground
    r = corner * size
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">
  <defs>
    <linearGradient id="night" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{NIGHT_TOP}"/><stop offset="1" stop-color="{NIGHT_UNDER}"/>
    </linearGradient>
    <radialGradient id="glow" cx="0.5" cy="0.58" r="0.45">
      <stop offset="0" stop-color="{GLOW}" stop-opacity="0.55"/><stop offset="1" stop-color="{GLOW}" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect width="{size}" height="{size}" rx="{r:g}" ry="{r:g}" fill="url(#night)"/>
  <rect width="{size}" height="{size}" rx="{r:g}" ry="{r:g}" fill="url(#glow)"/>
  <g transform="translate({gx:g} {gy:g}) scale({scale:g}) translate(0 {-top:g})">
    {nested(logs, 0, 0)}
    {nested(fire, fire_x, fire_y)}
  </g>
</svg>
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--art", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rsvg-convert", default="rsvg-convert")
    args = parser.parse_args()
    logs = read_art(os.path.join(args.art, "campfire_logs.svg"))
    fire = read_art(os.path.join(args.art, "fire_1.svg"))
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for name, size, corner, span in ICONS:
            source = os.path.join(work, name + ".svg")
            with open(source, "w", encoding="utf-8") as f:
                f.write(icon_svg(logs, fire, size, corner, span))
            target = os.path.join(args.out, name)
            result = subprocess.run([args.rsvg_convert, "-w", str(size), "-h", str(size), "-o", target + ".tmp", source],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                sys.exit(f"MakeAppIcons.py: rsvg-convert failed on {name}: {result.stderr.strip()}")
            os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main()
