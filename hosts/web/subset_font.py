#!/usr/bin/env python3
"""Cuts a font down to the characters the game shows (Latin letters,
digits, punctuation, the symbols of the general punctuation block) so the
page downloads a small file, and names the result "Groove Sans": the font's
licence asks that a changed font not keep its original name. Without
fontTools the font is copied whole (larger, but the page still works)."""
import shutil
import sys


def main(source, target):
    import os
    os.makedirs(os.path.dirname(target), exist_ok=True)
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        print("fontTools missing: copying the whole font", file=sys.stderr)
        shutil.copyfile(source, target)
        return 0
    font = TTFont(source)
    options = subset.Options()
    options.layout_features = ["kern", "liga"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    keep = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + list(range(0x2010, 0x2070))
    keep += [0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x266A]
    sub = subset.Subsetter(options)
    sub.populate(unicodes=keep)
    sub.subset(font)
    bold = "Bold" in source
    style = "Bold" if bold else "Book"
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = "Groove Sans"
        elif record.nameID in (3, 4):
            record.string = "Groove Sans " + style
        elif record.nameID == 6:
            record.string = "GrooveSans-" + style
    font.save(target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
