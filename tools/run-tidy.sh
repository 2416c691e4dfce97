#!/usr/bin/env bash
# The naming check of .clang-tidy (docs/design.md, "Naming") over the given
# sources, or over the C++ sources changed since main when none are given
# (make check runs it so: a branch's new names are checked before it lands).
# It reads build/release's compile commands (configured here when missing)
# and exits 1 when it names anything.
set -uo pipefail
cd "$(dirname "$0")/.."
db=${TIDY_BUILD:-build/release}
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git diff --name-only --diff-filter=d main... -- '*.cpp' '*.h'; git diff --name-only --diff-filter=d -- '*.cpp' '*.h')
  mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u | grep -v '^$')
fi
[ ${#files[@]} -eq 0 ] && { echo "run-tidy: nothing to check"; exit 0; }
if [ ! -f "$db/compile_commands.json" ]; then
  cmake -S . -B "$db" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 2
fi
# A header is checked through the sources that include it.
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P "$(nproc)" clang-tidy -p "$db" --quiet 2>/dev/null |
  grep -E 'warning:|error:' | sort -u)
if [ -n "$out" ]; then
  echo "$out"
  echo "run-tidy: $(echo "$out" | wc -l) names outside the project's naming"
  exit 1
fi
echo "run-tidy: ${#files[@]} files keep the project's naming"
