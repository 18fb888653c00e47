#!/usr/bin/python3
"""The web's fonts: each of the game's fonts cut down to the characters it can be asked to
draw, with its kerning kept where SDL_ttf reads it without HarfBuzz (a 'kern' table).

Usage: web_fonts.py OUT_DIR SOURCE_DIR... -- FONT...

The characters: printable ASCII, Latin-1, the common typographic punctuation, and every
character the game's sources write in a string (UTF-8 or a \\u escape); a character found in
the sources that a font has and its cut lacks fails the build. Kerning pairs from the 'kern'
feature of GPOS (League Spartan has no other) become a 'kern' table, which FreeType reads;
the layout tables go, since nothing on the web shapes text.
"""
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0

BASE = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122}
SOURCE_EXT = (".cpp", ".hpp")
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")


def source_chars(dirs):
    found = set()
    for d in dirs:
        for root, _, files in os.walk(d):
            for name in files:
                if not name.endswith(SOURCE_EXT):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                    for line in f:
                        code = line.split("//", 1)[0]
                        for m in ESCAPE.finditer(code):
                            found.add(int(m.group(1) or m.group(2), 16))
                        found.update(ord(c) for c in code if ord(c) > 0x7E and c != "\ufffd")
    return found


def pair_values(font):
    """Every (left, right) -> x advance of the GPOS 'kern' feature."""
    pairs = {}
    if "GPOS" not in font:
        return pairs
    gpos = font["GPOS"].table
    order = font.getGlyphOrder()
    indices = set()
    for fr in gpos.FeatureList.FeatureRecord:
        if fr.FeatureTag == "kern":
            indices.update(fr.Feature.LookupListIndex)
    for i in sorted(indices):
        lookup = gpos.LookupList.Lookup[i]
        for st in lookup.SubTable:
            if lookup.LookupType == 9:
                st = st.ExtSubTable
            if getattr(st, "LookupType", 2) != 2:
                continue
            firsts = st.Coverage.glyphs
            if st.Format == 1:
                for left, ps in zip(firsts, st.PairSet):
                    for rec in ps.PairValueRecord:
                        v = getattr(rec.Value1, "XAdvance", 0) if rec.Value1 else 0
                        pairs.setdefault((left, rec.SecondGlyph), v)
            elif st.Format == 2:
                c1 = st.ClassDef1.classDefs
                c2 = st.ClassDef2.classDefs
                by_class2 = {}
                for g in order:
                    by_class2.setdefault(c2.get(g, 0), []).append(g)
                for left in firsts:
                    row = st.Class1Record[c1.get(left, 0)].Class2Record
                    for k, rec in enumerate(row):
                        v = getattr(rec.Value1, "XAdvance", 0) if rec.Value1 else 0
                        if v == 0:
                            continue
                        for right in by_class2.get(k, []):
                            pairs.setdefault((left, right), v)
    return {p: v for p, v in pairs.items() if v}


def cut(path, out_path, chars):
    font = TTFont(path)
    kerning = pair_values(font)
    has = set(font.getBestCmap())
    opts = subset.Options()
    opts.layout_features = []
    opts.drop_tables += ["GSUB", "GPOS", "GDEF", "DSIG"]
    opts.notdef_outline = True
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=sorted(chars & has))
    sub.subset(font)
    kept = set(font.getGlyphOrder())
    if kerning and "kern" not in font:
        table = KernTable_format_0()
        table.version, table.format, table.coverage, table.tupleIndex = 0, 0, 1, 0
        table.kernTable = {p: v for p, v in kerning.items() if p[0] in kept and p[1] in kept}
        # One subtable holds at most 10920 pairs; the game's glyphs need far fewer.
        if len(table.kernTable) > 10920:
            sys.exit("web_fonts: %s: too many kerning pairs (%d)" % (path, len(table.kernTable)))
        kern = newTable("kern")
        kern.version = 0
        kern.kernTables = [table]
        font["kern"] = kern
    font.save(out_path)
    return has, set(TTFont(out_path).getBestCmap())


def main(argv):
    if "--" not in argv:
        sys.exit(__doc__)
    split = argv.index("--")
    out, dirs, fonts = argv[0], argv[1:split], argv[split + 1:]
    os.makedirs(out, exist_ok=True)
    wanted = source_chars(dirs)
    for path in fonts:
        target = os.path.join(out, os.path.basename(path))
        has, kept = cut(path, target, BASE | wanted)
        missing = (wanted & has) - kept
        if missing:
            sys.exit("web_fonts: %s lost %s" % (path, ", ".join("U+%04X" % c for c in sorted(missing))))


if __name__ == "__main__":
    main(sys.argv[1:])
