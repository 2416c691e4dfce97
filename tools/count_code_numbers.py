#!/usr/bin/env python3
"""The wider figures of "numbers where names should be" (run by
tools/count_numbered_names.sh, which hands over the files and its list of
widths and other libraries' names):

  names with a code number  distinct identifiers with a number at the end
                            (after a lower-case letter or an underscore) or
                            inside (`CallSlot5OfHeld`, `IsActionId27xx`), less
                            widths, sizes, dimensions (`Object2D`), the
                            game's own four-letter tags (`TaskS4AT`), other
                            libraries' names and short indexed locals;
  step assignments          a bare number assigned to a name ending in
                            step, state, mode, phase or stage
                            (`menuStep = 4;`), and of them the ones not 0
                            or 1;
  raw case labels           `case 12:` in the game's code (tools, fuzz
                            targets and benchmarks left out).

Figures only: nothing here fails on a number.
Usage: count_code_numbers.py [--list] < NUL-separated paths
(KEEP: the caller's regular expression of whole names kept.)
"""
import collections
import os
import re
import sys

LITERALS = re.compile(
    r"//[^\n]*|/\*.*?\*/|R\"([^(\s]*)\(.*?\)\1\"|\"(?:\\.|[^\"\\\n])*\"|\x27(?:\\.|[^\x27\\\n])*\x27", re.S)

# Parts of a name whose number says how wide, how many or which library,
# not which code: taken out before the name is tested for a number left.
NOT_CODES = re.compile("|".join([
    # The language's and the platforms' names; macros in capitals.
    r"^(u?int(8|16|32|64)_t|char(8|16|32)_t|u16string(_view)?|__m128i?)$",
    r"^[A-Z0-9_]+$", r"^__\w+", r"^_mm_\w+", r"^(GL|SDL|ImGui|sqlite3|BM|Q|XUSER|VK)_?\w*", r"^gl[A-Z]\w*",
    # Dimensions (Object2D, Scene2DElement, d3d), the 2D asset prefix and
    # the game's four-letter task tags.
    r"(?<![0-9])[1-4][Dd](?![0-9])", r"(?i:ag2d)", r"(?i:d3dx?)", r"(?i:s4at|c3dd|3mfa|g2dm|s3mw)",
    # Character encodings, other libraries' names, vector sizes.
    r"(?i:utf(8|16|32))", r"(?i:latin1)", r"(?i:local8bit)", r"(?i:xact3)", r"(?i:audio2)", r"(?i:ipv[46])",
    r"(?i:(vec|vector|matrix|float|half|dot|length)[2-4])", r"m[0-3][0-3]", r"(?i:atan2f?)", r"(?i:win32)",
    # Widths and sizes: bits of a value, bytes of a block.
    r"(U|S|I|F|u|s|i|f|LE|BE|Le|Be|le|be|Int|int|UInt|Uint|uint|Float|float|Id|id|ID|Hex|hex|Word|word|Bits"
    r"|Half|Put|Load|Store|Set|Get|Write|Read|Low|High|Saturating|Name|value|Value|Copy|Swap|swap|Record"
    r"|Index|Key|Text|Pack|Unpack|Argb|Vector|Clamp|Up|Cache|Fallback|Angle|angle|Format)"
    r"(8|12|16|24|32|64|128|256|512)",
    r"(8|12|16|24|32|64|128|256|512)(Bit|Bits|Bytes|bit|bits|bytes|Le|Be|LE|BE)",
    # Rates, percentiles, surface formats, sample grids, display standards.
    r"[0-9]+Hz", r"(?i:p(50|9[059]))", r"(A8R8G8B8|D24S8|X8R8G8B8|R5G6B5|565|8_8_8_8)", r"[0-9]+x[0-9]+",
    r"(?<![0-9])[248]x(?![0-9a-z])", r"(Dxt|DXT|dxt)[1-5]", r"(Numpad|Key|kKeyF|KeyF)[0-9]+", r"Standard43",
    r"pal576i", r"k(Base|Morph)[0-4]", r"Element(44|48)", r"sigma2", r"kLn2(Hi|Lo)",
    r"(?i:sha|blake|chacha|poly|curve|ed|x)(256|512|2b|20|1305|25519)",
]))
SHORT = re.compile(r"^[A-Za-z]{1,2}[0-9]+$")
STEP = re.compile(
    r"\b(?!k[A-Z])(\w*(?:step|Step|state|State|mode|Mode|phase|Phase|stage|Stage))[ ]*=[ ]*(-?[0-9]+)[ ]*;")
CASE = re.compile(r"\bcase[ ]+-?(?:0[xX][0-9a-fA-F]+|[0-9]+)[uUlL]*[ ]*:")
NOT_GAME = ("tools/", "fuzz/", "bench/")


def main():
    listing = "--list" in sys.argv[1:]
    keep = re.compile(os.environ.get("KEEP", "^$"))
    names = collections.Counter()
    steps = []
    cases = collections.Counter()
    for path in sys.stdin.read().split("\0"):
        if not path or "/tests/" in "/" + path or path.endswith(("_test.cpp", "_test.h")):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code = LITERALS.sub(lambda m: "\n" * m.group(0).count("\n") + " ", text)
        for m in re.finditer(r"\b[A-Za-z_][A-Za-z0-9_]*\b", code):
            w = m.group(0)
            if not re.search(r"[0-9]", w) or SHORT.match(w) or keep.match(w):
                continue
            if not re.search(r"[a-z_][0-9]|[0-9][A-Za-z_]", w):
                continue
            if re.search(r"[0-9]", NOT_CODES.sub("", w)):
                names[w] += 1
        for n, line in enumerate(code.split("\n"), 1):
            for m in STEP.finditer(line):
                steps.append((path, n, line.strip(), m.group(2) not in ("0", "1")))
            if not path.startswith(NOT_GAME):
                cases[path] += len(CASE.findall(line))
    print(f"names with a code number: {len(names)}  ({sum(names.values())} uses)")
    print(f"step assignments: {len(steps)}  (not 0 or 1: {sum(1 for s in steps if s[3])})")
    print(f"raw case labels in game code: {sum(cases.values())}")
    if listing:
        print("--- names with a code number (uses name)")
        for w, n in names.most_common():
            print(f"{n:7d} {w}")
        print("--- step assignments not 0 or 1, by file")
        per_file = collections.Counter(s[0] for s in steps if s[3])
        for path, n in per_file.most_common():
            print(f"{n:7d} {path}")
        print("--- raw case labels, by file")
        for path, n in cases.most_common():
            if n:
                print(f"{n:7d} {path}")


if __name__ == "__main__":
    main()
