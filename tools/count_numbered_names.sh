#!/usr/bin/env bash
# The two figures of "numbers where names should be", over the non-test C++
# sources (tests, */tests/* and *_test.* left out):
#   numbered names  distinct identifiers ending in a digit (outside comments
#                   and string literals), less widths
#                   (StoreBE32, u32, Id64), vector and matrix sizes
#                   (Vector4, m03), platform names (SDL_*, GL_*) and short
#                   indexed locals of one or two letters (x0, p1, c2), which
#                   are counted apart;
#   raw steps       step, state, mode and phase values assigned as a bare
#                   number (`s->step = 8;`, `int32_t state = 0;`);
# and, by tools/count_code_numbers.py, the wider ones: names with a code
# number inside them as well (`CallSlot5OfHeld`), bare numbers assigned to any
# name ending in Step, State, Mode, Phase or Stage, and raw `case N:` labels.
# Usage: tools/count_numbered_names.sh [--list] [PATHSPEC...]
#   --list  also lists the numbered names (uses, name) and the raw steps.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"
list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
specs=("$@")
[ ${#specs[@]} -eq 0 ] && specs=(.)
files=()
for s in "${specs[@]}"; do files+=("$s/*.cpp" "$s/*.h"); done
notests=(':!*/tests/*' ':!*_test.cpp' ':!*_test.h')

# Widths, sizes and quantities: a name whose number says how wide or how
# many, not which.
keep='^([A-Za-z_]*(U|S|I|F|u|s|i|f|LE|BE|Le|Be|le|be|Int|int|UInt|Uint|uint|Float|float|Id|id|ID|Hex|hex|Bits|Utf|utf|UTF|Latin|Half|Unorm|Snorm|Argb|Rgba|Bytes|bytes|Word|word|Put|Load|Store|Set|Get|Write|Read|Pack|Clamp|Low|High|Saturating|Name|value|Value)(8|16|24|32|64|128|256|512)'
keep+='|(Vector|Matrix|Vec|ImVec|vec|mat|Mat|Float|float|Dot|Cross|Point|point)[1-4]'
keep+='|(SDL|GL|VK|XUSER|XINPUT|WAIT_OBJECT|_WIN|WIN|XEX|__m|sqlite|Sqlite)[A-Za-z0-9_]*'
keep+='|atan2f?|log2|exp2|dup2|Win32|IPv[46]|ipv[46]|k?[A-Za-z]*(Dxt|DXT|dxt)[1-5]|kFormat[A-Za-z0-9]*'
keep+='|(Numpad|Key|kKeyF|KeyF|F)[0-9]+|m[0-3][0-3]'
# Other libraries' names and algorithms' own names: not ours to rename.
keep+='|crypto_[a-z0-9_]+|_mm_[a-z0-9_]+|__builtin_[a-z0-9_]+|Format_[A-Z0-9]+|GetTexDataAs[A-Z0-9]+'
keep+='|[ip]?X?[Aa]udio2|I?XAudio2|[iu]?vec[2-4]|compress2|fromLatin1|wait4|libX11|imgui_impl_opengl3'
keep+='|XChaCha20|ChaCha20|Poly1305|Ed25519|X25519|Curve25519|Sha256|Sha512|Blake2b'
# Widths: the bits of a value, a lane or a character (swap16, kIndexFormat16
# and the figure buffers' kFigureIndexFormat16 by index width,
# CacheStoreText8/16 by character width, Pack565, the 16-bit text and key
# look-ups).
keep+='|swap(16|32)|k(FigureIndexFormat|IndexFormat|ResetIndexMask|TgaFormatIndexed)(8|16)|(Cache(Store|Lookup)Text|gTextFallback|GetText)(8|16)'
keep+='|(Unpack|Pack)565|PackVector32|(FindByKey|FindKey|PachLastKey)16'
# A 12-bit angle (4096 a full turn): the hit resolution's side angle.
keep+='|(HitAngle|angle)12'
# Counts: how many lanes, slots, entries, bytes or influences (kFloat2..4 and
# the stage display's vertex element types kStageDeclFloat2..4 by float count,
# PackHalf2/4/6, the 16-slot entry cache, a 16-byte name, 3-component length,
# kBase0..4/kMorph0..4 by skin influence count, sample grids 2x2/4x4).
keep+='|k(Element|DeclType|StageDecl)?(Float|Half)[1-4]|RecordFloat4|PackHalf[246]|Length3'
keep+='|(g|Init|Create|Destroy)?EntryCache16(Singleton)?|(NameFrom|NameLength|PositionToIndex)16'
keep+='|k(Base|Morph)[0-4]|(k|Build)SampleOffsets(2x2|4x4)'
# Sizes: the per-actor tasks' element classes, which only their byte size
# tells apart (Element44, Element48: 44- and 48-byte elements).
keep+='|Element(44|48)'
# Quantities: an alignment, a pool size, a fraction, a square, a percentile.
keep+='|(Round|RoundUp|RoundDown|AlignUp)(8|16)|pool(64|128|256|512)|kMeasureCorner(4|16)|sigma2|delay[A-Z]?P95'
# Another library's names: the math library's reduction constants, the
# settings macros' value types, the benchmark library's BM_ names, the
# network platform's configuration fields.
keep+='|kPio2_[1-3]|kInvPio2|kInvLn2|kTwo54|ZORN_DEFINE_U?INT(32|64)|BM_[A-Za-z0-9_]+|cfg[A-Za-z]*Div4)$'
short='^[A-Za-z]{1,2}[0-9]+$'

# Identifiers only: comments and string and character literals (file
# names, the system's own texts, shader sources) are left out first.
code_only() {
  python3 -c '
import re, sys
lit = re.compile(r"//[^\n]*|/\*.*?\*/|R\"([^(\s]*)\(.*?\)\1\"|\"(?:\\.|[^\"\\\n])*\"|\x27(?:\\.|[^\x27\\\n])*\x27", re.S)
for path in sys.stdin.read().split("\0"):
    if not path or "/tests/" in "/" + path or path.endswith(("_test.cpp", "_test.h")):
        continue
    with open(path, encoding="utf-8", errors="replace") as f:
        sys.stdout.write(lit.sub(" ", f.read()) + "\n")
'
}
# (The tests are left out here rather than by an excluding pathspec, which
# git ls-files applies to nothing once the paths share a folder.)
ids=$(git ls-files -z -- "${files[@]}" | code_only |
  grep -ohE '\b[A-Za-z_][A-Za-z0-9_]*[0-9]\b' | sort | uniq -c | sort -rn)
named=$(echo "$ids" | awk '{print $2}' | grep -vE "$keep" | grep -vE "$short" || true)
shorts=$(echo "$ids" | awk '{print $2}' | grep -vE "$keep" | grep -E "$short" || true)
count() { if [ -z "$1" ]; then echo 0; else echo "$1" | wc -l; fi; }

steps_rx='\b(step|state|mode|phase|subStep|nextStep|nextMode|stage)[ ]*=[ ]*-?[0-9]+[ ]*;'
steps=$(git grep -nE "$steps_rx" -- "${files[@]}" "${notests[@]}" || true)

echo "numbered names: $(count "$named")  (short indexed locals counted apart: $(count "$shorts"))"
echo "raw steps: $(count "$steps")"
wide=()
[ $list -eq 1 ] && wide=(--list)
git ls-files -z -- "${files[@]}" | KEEP="$keep" python3 tools/count_code_numbers.py "${wide[@]}" > "${TMPDIR:-/tmp}/code_numbers.$$"
head -3 "${TMPDIR:-/tmp}/code_numbers.$$"
if [ $list -eq 1 ]; then
  echo "--- numbered names (uses name)"
  echo "$ids" | awk 'NR==FNR{want[$1]=1; next} ($2 in want)' <(echo "$named") -
  echo "--- raw steps"
  echo "$steps"
  tail -n +4 "${TMPDIR:-/tmp}/code_numbers.$$"
fi
rm -f "${TMPDIR:-/tmp}/code_numbers.$$"
