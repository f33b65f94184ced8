#!/usr/bin/python3
"""Cuts the brush face down to the characters of the captions and printed cards.

The result is compiled into the program, so it draws its captions and prints its
cards without looking for a font file, on any desktop. Usage (or the `brush-font` build target):

    tools/make_brush_font.py [SOURCE.ttf] OUTPUT.ttf

SOURCE defaults to the Kouzan brush face of Debian's fonts-kouzan-mouhitsu. Needs
python3-fonttools. The output depends only on the source file and this script.
"""

import sys

from fontTools import subset

SOURCE = "/usr/share/fonts/truetype/kouzan-mouhitsu/kouzan-mouhitsu.ttf"

# Every character drawn in the brush face: the five tabs, the answer buttons and the
# three commands of the main window, and the printed cards' captions and numbers
# (decks of up to seven cards). Tests check the window and the cards against it.
CAPTIONS = "壱弐参四五六七" "ある" "ない" "探索" "戻る" "終了" "0123456789"

# Our own family name, so that the subset is never mistaken for the whole face
# when that is installed too.
FAMILY = "SuujimikkeBrush"
NOTE = "Subset of KouzanBrushFont (衡山毛筆フォント) by Kouzan Aoyagi, public domain."


def make(source, output):
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.notdef_outline = True
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.name_languages = ["*"]
    options.drop_tables += ["mort", "vhea", "vmtx"]

    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=CAPTIONS)
    subsetter.subset(font)

    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 3, 4, 6):
            names.setName(FAMILY, record.nameID, record.platformID, record.platEncID, record.langID)
    names.setName(NOTE, 10, 3, 1, 0x409)

    # The same bytes on every run: keep the source's time stamps.
    font.recalcTimestamp = False
    subset.save_font(font, output, options)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    source = argv[1] if len(argv) == 3 else SOURCE
    make(source, argv[-1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
