#!/usr/bin/env python3
"""The page's copy of the art sources: the game reads only each SVG's root element (the sprite's size in
its width and height); the pictures themselves come as the build's PNGs. So each SVG is cut down to that
opening tag, a tenth of the download. A file whose root element cannot be found is copied whole, so the
game reports it as it would on the desktop.

    MakeSpriteSizes.py ART_DIR OUT_DIR
"""
import os
import sys


def root_tag(text):
    """The root <svg ...> opening tag, skipping comments, declarations and processing instructions."""
    pos = 0
    while True:
        pos = text.find("<", pos)
        if pos < 0:
            return None
        if text.startswith("<!--", pos):
            pos = text.find("-->", pos)
            if pos < 0:
                return None
            continue
        if text.startswith("<?", pos) or text.startswith("<!", pos):
            pos += 1
            continue
        if not text.startswith("<svg", pos) or len(text) < pos + 5 or not (text[pos + 4].isspace() or text[pos + 4] in ">/"):
            return None
        end = text.find(">", pos)
        return None if end < 0 else text[pos:end + 1]


def main():
    art_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(os.listdir(art_dir)):
        if not name.endswith(".svg"):
            continue
        with open(os.path.join(art_dir, name), encoding="utf-8") as f:
            text = f.read()
        tag = root_tag(text)
        stub = text if tag is None else tag + ("\n" if tag.endswith("/>") else "</svg>\n")
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write(stub)


if __name__ == "__main__":
    main()
