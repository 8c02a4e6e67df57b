#!/usr/bin/python3
"""Makes one woff2 font of a family and weight from the family's script subsets.

The font packages split each weight into subsets (arabic, latin, hebrew ...) of one family, and
their name tables disagree (one family per weight, "Rubik Light" for every weight of Rubik). The
font database keeps one font per family and weight, so the subsets are merged here into a font
that covers all the family's scripts, named plainly: family FAMILY, its weight in OS/2.

usage: merge_font.py OUTPUT.woff2 FAMILY WEIGHT INPUT.woff2...
"""
import io
import logging
import sys

from fontTools.merge import Merger
from fontTools.ttLib import TTFont

# The packages' OS/2 tables are version 3; fontTools notes it for every merge, to no effect here.
logging.getLogger("fontTools").setLevel(logging.ERROR)

STYLES = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold", 800: "ExtraBold"}


def plain(path: str) -> io.BytesIO:
    font = TTFont(path, recalcTimestamp=False)
    font.flavor = None
    buffer = io.BytesIO()
    font.save(buffer)
    buffer.seek(0)
    return buffer


def rename(font: TTFont, family: str, weight: int) -> None:
    style = STYLES.get(weight, str(weight))
    name = font["name"]
    for record in list(name.names):
        if record.nameID in (1, 2, 4, 6, 16, 17):
            name.removeNames(nameID=record.nameID)
    full = family if style == "Regular" else f"{family} {style}"
    name.setName(family, 1, 3, 1, 0x409)
    name.setName(style, 2, 3, 1, 0x409)
    name.setName(full, 4, 3, 1, 0x409)
    name.setName(f"{family}-{style}".replace(" ", ""), 6, 3, 1, 0x409)
    os2 = font["OS/2"]
    os2.usWeightClass = weight
    # Regular / bold bits of the style-linking model; italic stays off.
    selection = os2.fsSelection & ~(0x01 | 0x20 | 0x40)
    if weight == 400:
        selection |= 0x40
    elif weight == 700:
        selection |= 0x20
    os2.fsSelection = selection
    font["head"].macStyle = 0x01 if weight == 700 else 0


def main() -> int:
    output, family, weight, inputs = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    buffers = [plain(path) for path in inputs]
    heads = [TTFont(path)["head"] for path in inputs]
    font = Merger().merge(buffers) if len(buffers) > 1 else TTFont(buffers[0])
    rename(font, family, weight)
    # The same inputs make the same bytes in every build and clone (the compiler cache sees the
    # embedded fonts): the dates are the inputs', not the time of the merge.
    font["head"].created = min(head.created for head in heads)
    font["head"].modified = max(head.modified for head in heads)
    font.recalcTimestamp = False
    font.flavor = "woff2"
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
