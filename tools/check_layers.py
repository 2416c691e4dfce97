#!/usr/bin/env python3
"""Checks the layer table of docs/design.md's Layers section.

- A source file includes only headers of its own layer and the layers below.
  Tests may also include the fixture writers (tools/fixtures/,
  tools/sample_data/), which exist to feed them.
- No file includes another folder's detail/ headers.
- Only the host part of the runtime (runtime/host/, the GPU plug-in with it),
  the shell and the launcher include SDL, Dear ImGui or OpenGL.
- Only the host part itself and the layer-7 programs include the host
  part's headers or link its library: game code and the console part see
  the console part alone.
- Game folders reach the host's clock, sleep and random numbers only through
  the console stand-ins.
- No cycle between libraries, except between game folders of layer 5.

Prints file:line and the rule for each break; exits 1 when there is one.
Usage: tools/check_layers.py [repository root]
"""
import os
import re
import subprocess
import sys

LAYERS = {
    'base': 1,
    'runtime': 2, 'sdk': 2,
    'engine': 3,
    'render': 4,
    'match': 5, 'flow': 5, 'ui': 5, 'online': 5,
    'title': 6,
    'shell': 7, 'launcher': 7, 'tools': 7, 'bench': 7, 'fuzz': 7,
}
GAME_LAYER = 5
# Folders that may see SDL, ImGui and OpenGL: the runtime's host part (its
# GPU plug-in included), the shell and the launcher (Qt's own OpenGL headers).
HOST_FOLDERS = ('runtime/host/', 'shell/', 'launcher/')
# The runtime's host part: its headers and its library.
HOST_PART = 'runtime/host/'
HOST_LIBRARIES = ('zornhost',)
HOST_HEADERS = re.compile(r'#\s*include\s*[<"](SDL[^">]*|imgui[^">]*|GL/[^">]*|OpenGL/[^">]*|backends/imgui[^">]*)[">]')
# Host services that game code reaches only through the console stand-ins.
GAME_FOLDERS = ('engine/', 'render/', 'match/', 'flow/', 'ui/', 'online/', 'title/')
HOST_CALLS = re.compile(
    r'\bstd::(rand|srand|time|localtime|gmtime|mktime)\s*\('
    r'|(?<![\w:.>])(rand|srand|time|localtime|localtime_r|gmtime|gmtime_r|mktime)\s*\('
    r'|\b(steady_clock|system_clock|high_resolution_clock|sleep_for|sleep_until)\b'
    r'|\bstd::(random_device|mt19937)')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = re.compile(r'\.(h|hpp|cpp|cc|c)$')


def top(path):
    return path.split('/', 1)[0]


def is_test(path):
    return '/tests/' in path or path.startswith(('bench/', 'fuzz/'))


def may_use_host_part(path):
    return path.startswith(HOST_PART) or LAYERS.get(top(path), 0) >= 7


def strip_comments(line):
    return line.split('//', 1)[0]


def check_sources(root, files, errors):
    for path in files:
        if not SOURCE.search(path):
            continue
        folder = top(path)
        layer = LAYERS.get(folder)
        if layer is None:
            continue
        own_unit = os.path.dirname(path)
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if m:
                target = m.group(1)
                target_layer = LAYERS.get(top(target))
                fixture = target.startswith(('tools/fixtures/', 'tools/sample_data/'))
                if target_layer is not None and target_layer > layer and not (fixture and is_test(path)):
                    errors.append(f'{path}:{number}: layer {layer} ({folder}/) includes layer '
                                  f'{target_layer}: "{target}"')
                if '/detail/' in target:
                    target_unit = target.split('/detail/', 1)[0]
                    if not (own_unit == target_unit or own_unit.startswith(target_unit + '/')):
                        errors.append(f'{path}:{number}: includes another folder\'s detail header "{target}"')
            if m and m.group(1).startswith(HOST_PART) and not may_use_host_part(path):
                errors.append(f'{path}:{number}: the runtime\'s host part seen from outside it and the '
                              f'programs: "{m.group(1)}"')
            if HOST_HEADERS.search(line) and not path.startswith(HOST_FOLDERS):
                errors.append(f'{path}:{number}: SDL, ImGui or OpenGL outside the host part: {line.strip()}')
            if path.startswith(GAME_FOLDERS) and not is_test(path):
                code = strip_comments(line)
                if HOST_CALLS.search(code):
                    errors.append(f'{path}:{number}: host clock, sleep or random call in game code '
                                  f'(use the console stand-ins): {line.strip()}')


LIBRARY = re.compile(r'\b(gorvane_add_library|add_library)\(\s*([A-Za-z0-9_\-]+)([^)]*)\)', re.S)
LINK = re.compile(r'\btarget_link_libraries\(\s*([A-Za-z0-9_\-]+)([^)]*)\)', re.S)


def cmake_files(files):
    return [f for f in files if os.path.basename(f) == 'CMakeLists.txt']


def read_libraries(root, files):
    libs = {}   # name -> (folder, set of deps)
    for path in cmake_files(files):
        with open(os.path.join(root, path), encoding='utf-8') as f:
            text = re.sub(r'#[^\n]*', '', f.read())
        folder = os.path.dirname(path)
        for m in LIBRARY.finditer(text):
            words = m.group(3).split()
            deps = set()
            taking = False
            for w in words:
                if w in ('DEPS', 'PRIVATE_DEPS'):
                    taking = True
                elif w in ('SOURCES', 'STATIC', 'SHARED', 'MODULE', 'INTERFACE', 'INCLUDE'):
                    taking = False
                elif taking:
                    deps.add(w)
            libs[m.group(2)] = (folder, deps)
        for m in LINK.finditer(text):
            if m.group(1) in libs:
                libs[m.group(1)][1].update(w for w in m.group(2).split()
                                           if w not in ('PUBLIC', 'PRIVATE', 'INTERFACE'))
    return libs


def check_libraries(root, files, errors):
    libs = read_libraries(root, files)
    graph = {name: sorted(d for d in deps if d in libs) for name, (_, deps) in libs.items()}
    layer = {name: LAYERS.get(top(folder), 0) for name, (folder, _) in libs.items()}
    for name, deps in graph.items():
        folder = libs[name][0] + '/'
        for d in deps:
            if d in HOST_LIBRARIES and not may_use_host_part(folder):
                errors.append(f'{libs[name][0]}/CMakeLists.txt: library {name} links the runtime\'s '
                              f'host part ({d})')
            if layer[d] > layer[name]:
                errors.append(f'{libs[name][0]}/CMakeLists.txt: library {name} (layer {layer[name]}) '
                              f'depends on {d} (layer {layer[d]})')
    # Strongly connected components (Tarjan).
    index, low, stack, on_stack, comps = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            comps.append(comp)

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    for comp in comps:
        if len(comp) < 2:
            continue
        if all(layer[c] == GAME_LAYER for c in comp):
            continue
        errors.append('library cycle: ' + ' <-> '.join(
            f'{c} ({libs[c][0]}/)' for c in sorted(comp)))


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    files = subprocess.check_output(['git', '-C', root, 'ls-files', '--cached', '--others', '--exclude-standard'],
                                    text=True).split('\n')
    files = [f for f in files if f and os.path.exists(os.path.join(root, f))]
    errors = []
    check_sources(root, files, errors)
    check_libraries(root, files, errors)
    for e in errors:
        print(e)
    if errors:
        print(f'check_layers: {len(errors)} break(s) of the layer table')
        return 1
    print('check_layers: every include and library keeps to its layer')
    return 0


if __name__ == '__main__':
    sys.exit(main())
