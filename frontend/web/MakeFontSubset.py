#!/usr/bin/env python3
"""The browser build's text font: Noto Sans CJK JP cut down to what the game can show, so that the page's
download stays small. Kept: Latin and its punctuation, Japanese punctuation, kana, full-width forms, the
first level of JIS X 0208 kanji (the 2965 in common use, which covers what a player types into the thought
prompt), and every character of the game's own texts (scenes, story, the game's sources), so that no
line the game writes ever lacks a glyph.

    MakeFontSubset.py --font NotoSansCJK-Regular.ttc --family "Noto Sans CJK JP" --out text.otf DIR...
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

RANGES = [
    (0x0020, 0x007E),  # ASCII
    (0x00A0, 0x00FF),  # Latin-1
    (0x2000, 0x206F),  # general punctuation: dashes, quotes, the ellipsis
    (0x2190, 0x21FF),  # arrows
    (0x2460, 0x24FF),  # circled numbers
    (0x25A0, 0x26FF),  # shapes and symbols: stars, notes, hearts
    (0x3000, 0x303F),  # Japanese punctuation
    (0x3040, 0x309F),  # hiragana
    (0x30A0, 0x30FF),  # katakana
    (0xFF00, 0xFFEF),  # full-width and half-width forms
]
TEXT_SUFFIXES = {".json", ".txt", ".story", ".cpp", ".hpp", ".md"}


def jis_level1_kanji():
    """JIS X 0208 rows 16 to 47, the kanji of everyday Japanese."""
    out = set()
    for row in range(16, 48):
        for cell in range(1, 95):
            try:
                out.add(bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass  # row 47 ends early
    return out


def characters_of(folders):
    found = set()
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.is_file() and path.suffix in TEXT_SUFFIXES:
                found.update(path.read_text(encoding="utf-8", errors="ignore"))
    return {c for c in found if ord(c) >= 0x80}


def load_family(path, family):
    if path.endswith((".ttc", ".otc")):
        for font in TTCollection(path).fonts:
            if font["name"].getDebugName(1) == family:
                return font
        sys.exit(f"MakeFontSubset: no font of the family '{family}' in {path}")
    return TTFont(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--family", default="Noto Sans CJK JP")
    parser.add_argument("--out", required=True)
    parser.add_argument("folders", nargs="*", help="folders whose texts must be drawable")
    args = parser.parse_args()

    wanted = {chr(c) for lo, hi in RANGES for c in range(lo, hi + 1)}
    wanted |= jis_level1_kanji()
    wanted |= characters_of(args.folders)

    font = load_family(args.font, args.family)
    options = subset.Options()
    options.layout_features = ["*"]  # vertical forms and proportional kana stay usable
    options.hinting = False          # stb_truetype ignores hints; they are only weight
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in wanted])
    subsetter.subset(font)
    font.save(args.out)
    print(f"MakeFontSubset: {len(wanted)} characters, {pathlib.Path(args.out).stat().st_size} bytes -> {args.out}")


if __name__ == "__main__":
    main()
