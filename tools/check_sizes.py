#!/usr/bin/env python3
"""Checks the sizes the sources keep to, tests included.

- No tracked source file (C++, Python, shell, CMake) is over 1,000 lines.
- No C++ function body is over 200 lines: from the line of its opening
  brace to the line of its closing one. A lambda counts with the function
  around it; a brace-initialised table at namespace or class scope is data,
  not a function.

The C++ reading is a brace counter over the text with comments, strings,
character literals and preprocessor lines blanked out, so it needs no
compiler and no build.

Prints file:line and what is over for each break; exits 1 when there is one.
Usage: tools/check_sizes.py [--list N | --files N] [repository root]
  --list N   prints every function over N lines, longest first, and exits 0
  --files N  prints every source file over N lines, longest first, and exits 0
             (the ones near the cap, to see which were cut by it rather than
             by what they hold)
"""
import os
import re
import subprocess
import sys

MAX_FILE_LINES = 1000
MAX_FUNCTION_LINES = 200
CPP = ('.cpp', '.h', '.cc', '.hpp', '.c')
SOURCES = CPP + ('.py', '.sh', '.cmake')


def blank(text):
    return re.sub(r'[^\n]', ' ', text)


def strip(src):
    """The text with comments, strings and character literals blanked."""
    out = []
    i = 0
    n = len(src)
    while i < n:
        c = src[i]
        if src.startswith('//', i):
            j = src.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif src.startswith('/*', i):
            j = src.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(blank(src[i:j]))
            i = j
        elif src.startswith('R"', i) and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', src[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ')' + m.group(1) + '"'
            j = src.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append(blank(src[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and src[i - 1].isalnum())):
            # A quote after a letter or digit is a digit separator (1'000).
            j = i + 1
            while j < n and src[j] != c:
                if src[j] == '\\':
                    j += 1
                j += 1
            j = min(j + 1, n)
            out.append(c + blank(src[i + 1:j - 1]) + c if j - i >= 2 else src[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    text = ''.join(out)
    # Preprocessor lines, with their continuations.
    return re.sub(r'(?m)^[ \t]*#.*(\\\n.*)*$', lambda m: blank(m.group(0)), text)


def functions(src):
    """(first line, lines, what stands before the brace) of each function body."""
    text = strip(src)
    stack = []  # (kind, line, head)
    last = 0
    line = 1
    found = []
    for i, c in enumerate(text):
        if c == '\n':
            line += 1
        elif c == '{':
            head = text[last:i]
            if any(kind == 'function' for kind, _, _ in stack):
                kind = 'block'
            elif re.search(r'\b(namespace|class|struct|union|enum)\b', head) or re.search(r'extern\s*"', head):
                kind = 'scope'
            elif re.search(r'=\s*$', head) or (re.search(r'=\s*[\w:<>, ]*$', head) and ')' not in head):
                kind = 'data'
            elif stack and stack[-1][0] == 'data' and ')' not in head:
                kind = 'data'
            else:
                kind = 'function'
            stack.append((kind, line, ' '.join(head.split())))
            last = i + 1
        elif c == '}':
            if stack:
                kind, first, head = stack.pop()
                if kind == 'function':
                    found.append((first, line - first + 1, head))
            last = i + 1
        elif c == ';':
            last = i + 1
    return found


def tracked(root):
    out = subprocess.run(['git', 'ls-files'], cwd=root, capture_output=True, text=True, check=True).stdout
    return [p for p in out.splitlines()
            if p.endswith(SOURCES) or os.path.basename(p) == 'CMakeLists.txt']


def main(argv):
    args = argv[1:]
    listing = None
    file_listing = None
    if args[:1] == ['--list']:
        listing = int(args[1])
        args = args[2:]
    elif args[:1] == ['--files']:
        file_listing = int(args[1])
        args = args[2:]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    breaks = []
    long_functions = []
    long_files = []
    for path in tracked(root):
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            continue
        with open(full, encoding='utf-8', errors='replace') as f:
            src = f.read()
        lines = src.count('\n') + (0 if src.endswith('\n') or not src else 1)
        long_files.append((lines, path))
        if lines > MAX_FILE_LINES:
            breaks.append(f'{path}:1: {lines} lines, over {MAX_FILE_LINES}')
        if not path.endswith(CPP):
            continue
        for first, length, head in functions(src):
            long_functions.append((length, path, first, head))
            if length > MAX_FUNCTION_LINES:
                breaks.append(f'{path}:{first}: a function of {length} lines, over {MAX_FUNCTION_LINES}: '
                              f'{head[-80:]}')
    if file_listing is not None:
        for lines, path in sorted(long_files, reverse=True):
            if lines > file_listing:
                print(f'{lines:5d} {path}')
        return 0
    if listing is not None:
        for length, path, first, head in sorted(long_functions, reverse=True):
            if length > listing:
                print(f'{length:5d} {path}:{first}  {head[-80:]}')
        return 0
    for b in breaks:
        print(b)
    if breaks:
        return 1
    print(f'check_sizes: no file over {MAX_FILE_LINES} lines, no function over {MAX_FUNCTION_LINES}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
