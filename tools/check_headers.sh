#!/usr/bin/env bash
# Every header outside the tests compiles on its own: a source that includes
# it and nothing else passes g++'s syntax check. Fails naming the headers
# that do not, with the compiler's first lines for each.
set -uo pipefail
cd "$(dirname "$0")/.."
flags="-std=c++20 -fsyntax-only -I. $(pkg-config --cflags imgui sdl2 2>/dev/null)"
qt_flags="$(pkg-config --cflags Qt6Widgets 2>/dev/null) -fPIC"
mapfile -t headers < <(git ls-files '*.h' | grep -v '/tests/')
check() {  # check HEADER: prints the header and the first errors when it does not compile alone
  local h=$1 f=$flags
  case $h in launcher/*) f="$f $qt_flags" ;; esac
  local err
  err=$(printf '#include "%s"\n' "$h" | g++ $f -x c++ - -o /dev/null 2>&1) || { echo "== $h"; echo "$err" | head -5; }
}
export -f check
export flags qt_flags
out=$(printf '%s\0' "${headers[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'check "$0"')
if [ -n "$out" ]; then
  echo "$out"
  echo "check_headers: these headers do not compile on their own"
  exit 1
fi
echo "check_headers: ${#headers[@]} headers compile on their own"
