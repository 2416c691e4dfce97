#!/usr/bin/env bash
# The naming check of .clang-tidy (docs/design.md, "Naming") over the given
# sources, or over the lines of the C++ sources changed since main when none
# are given (make check runs it so: a branch's new names are checked before
# it lands).
# It reads build/release's compile commands (configured here when missing)
# and exits 1 when it names anything.
set -uo pipefail
cd "$(dirname "$0")/.."
db=${TIDY_BUILD:-build/release}
only_changed=0
if [ $# -gt 0 ]; then
  files=("$@")
else
  only_changed=1
  mapfile -t files < <(git diff --name-only --diff-filter=d main... -- '*.cpp' '*.h'; git diff --name-only --diff-filter=d -- '*.cpp' '*.h')
  mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u | grep -v '^$')
fi
[ ${#files[@]} -eq 0 ] && { echo "run-tidy: nothing to check"; exit 0; }
if [ ! -f "$db/compile_commands.json" ]; then
  cmake -S . -B "$db" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2
fi
# A header is checked through the sources that include it.
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P "$(nproc)" clang-tidy -p "$db" --quiet 2>/dev/null |
  grep -E 'warning:' | sort -u)
# Over a branch's changes only the lines it wrote count: a file it touched
# may keep documented names (the platform's, the game's) on lines it left.
if [ "$only_changed" = 1 ] && [ -n "$out" ]; then
  diffs=$(mktemp)
  { git diff -U0 main... 2>/dev/null; git diff -U0; } >"$diffs"
  out=$(python3 -c '
import re, sys
changed, name = {}, None
for line in open(sys.argv[1]):
    if line.startswith("+++ "):
        name = line[6:].strip() if line.startswith("+++ b/") else None
    m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
    if m and name:
        first, count = int(m.group(1)), int(m.group(2) or 1)
        changed.setdefault(name, set()).update(range(first, first + count))
root = sys.argv[2] + "/"
for w in sys.stdin:
    m = re.match(r"(.+?):(\d+):\d+: ", w)
    if not m: continue
    path = m.group(1)[len(root):] if m.group(1).startswith(root) else m.group(1)
    if "warning:" in w and int(m.group(2)) in changed.get(path, ()): print(w, end="")
' "$diffs" "$(pwd)" <<<"$out")
  rm -f "$diffs"
fi
if [ -n "$out" ]; then
  echo "$out"
  echo "run-tidy: $(echo "$out" | wc -l) names outside the project's naming"
  exit 1
fi
echo "run-tidy: ${#files[@]} files keep the project's naming"
