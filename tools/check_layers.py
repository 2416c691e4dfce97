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
- No cycle between libraries, anywhere. A library made in one folder may
  take sources and links from others (gorvane_add_sources); those links are
  its own.
- Layer 5 is split into sub-layers (GAME_SUBLAYERS, bottom to top): a
  file, library or test executable of one includes or links only its own
  sub-layer and those below. A sub-layer not in ENFORCED_SUBLAYERS (for
  code and libraries) or ENFORCED_SUBLAYER_TESTS (for tests and their
  executables) has its up includes and up links counted and printed as a
  summary, not failed on.

Prints file:line and the rule for each break; exits 1 when there is one.
Usage: tools/check_layers.py [--all-sublayers] [repository root]
  --all-sublayers  lists layer 5's sub-layers in their order and enforces
                   every one: lists what the split has left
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
    'match': 5, 'screens': 5, 'ui': 5, 'online': 5,
    'title': 6,
    'shell': 7, 'launcher': 7, 'tools': 7, 'bench': 7, 'fuzz': 7,
}
# Layer 5's sub-layers, bottom to top, each by its path prefixes (the longest
# prefix wins): the online library; the 2D layer (drawing, text, input, 2D
# scenes and assets); the match (fighters, motion, stage, computer control,
# the match-flow steps); then the parts of the screens: their system
# services, profiles and records with the helpers every screen uses (the
# files of screens/ itself); the game manager; the text entry; the record
# screen; the front end; the screen sets' shared layer, set A and set B;
# match control; the in-game screens; the in-game flow; and on top the
# system services' flow objects that run the game manager's system flows.
GAME_SUBLAYERS = (
    ('online', ('online/',)),
    ('2d', ('ui/',)),
    ('match', ('match/',)),
    ('screens/services', ('screens/', 'screens/services/', 'screens/profile/', 'screens/records/',
                          'screens/fighters/')),
    ('screens/manager', ('screens/manager/',)),
    ('screens/textentry', ('screens/textentry/',)),
    ('screens/record_screen', ('screens/record_screen/',)),
    ('screens/frontend', ('screens/frontend/',)),
    ('screens/set_common', ('screens/set_common/',)),
    ('screens/set_a', ('screens/set_a/',)),
    ('screens/set_b', ('screens/set_b/',)),
    ('screens/match_control', ('screens/match_control/',)),
    ('screens/ingame_screens', ('screens/ingame_screens/',)),
    ('screens/ingame', ('screens/ingame/',)),
    ('screens/flow_request', ('screens/flow_request/',)),
)
# The sub-layers whose code and libraries keep to the rule, and those whose
# tests and test executables do: every one (a sub-layer left out while a
# split goes on has its breaks counted in the summary instead). A test that
# drives a sub-layer together with the real parts above it lives with the
# tests of the highest part it drives.
ENFORCED_SUBLAYERS = {name for name, _ in GAME_SUBLAYERS}
ENFORCED_SUBLAYER_TESTS = {name for name, _ in GAME_SUBLAYERS}
# Folders that may see SDL, ImGui and OpenGL: the runtime's host part (its
# GPU plug-in included), the shell and the launcher (Qt's own OpenGL headers).
HOST_FOLDERS = ('runtime/host/', 'shell/', 'launcher/')
# The runtime's host part: its headers and its library.
HOST_PART = 'runtime/host/'
HOST_LIBRARIES = ('zornhost',)
HOST_HEADERS = re.compile(r'#\s*include\s*[<"](SDL[^">]*|imgui[^">]*|GL/[^">]*|OpenGL/[^">]*|backends/imgui[^">]*)[">]')
# Host services that game code reaches only through the console stand-ins.
GAME_FOLDERS = ('engine/', 'render/', 'match/', 'screens/', 'ui/', 'online/', 'title/')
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


def sublayer(path):
    """(rank, name) of a layer-5 path's sub-layer, None outside layer 5."""
    best = None
    for rank, (name, prefixes) in enumerate(GAME_SUBLAYERS):
        for prefix in prefixes:
            if path.startswith(prefix) and (best is None or len(prefix) > best[0]):
                best = (len(prefix), rank, name)
    return None if best is None else (best[1], best[2])


class Pending:
    """The breaks of sub-layers not yet enforced, counted for the summary."""

    def __init__(self):
        self.includes = {}   # (from, to, in tests) -> [lines, set of files]
        self.links = []      # text of each up link

    def add_include(self, source, target, test, path):
        entry = self.includes.setdefault((source, target, test), [0, set()])
        entry[0] += 1
        entry[1].add(path)

    def summary(self):
        lines = []
        for (source, target, test), (count, files) in sorted(self.includes.items()):
            where = ' (tests)' if test else ''
            lines.append(f'{source} -> {target}{where}: {count} include(s) in {len(files)} file(s)')
        lines.extend(self.links)
        return lines


def enforced(name, test, enforce_all):
    return enforce_all or name in (ENFORCED_SUBLAYER_TESTS if test else ENFORCED_SUBLAYERS)


def strip_comments(line):
    return line.split('//', 1)[0]


def check_sources(root, files, errors, pending, enforce_all=False):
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
                here, there = sublayer(path), sublayer(target)
                if here is not None and there is not None and there[0] > here[0]:
                    if enforced(here[1], is_test(path), enforce_all):
                        errors.append(f'{path}:{number}: sub-layer {here[1]} of layer 5 includes sub-layer '
                                      f'{there[1]}: "{target}"')
                    else:
                        pending.add_include(here[1], there[1], is_test(path), path)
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
ADD_SOURCES = re.compile(r'\bgorvane_add_sources\(\s*([A-Za-z0-9_\-]+)([^)]*)\)', re.S)
TEST = re.compile(r'\bgorvane_add_test\(\s*([A-Za-z0-9_\-]+)([^)]*)\)', re.S)


def cmake_files(files):
    return [f for f in files if os.path.basename(f) == 'CMakeLists.txt']


def dep_words(words):
    deps = set()
    taking = False
    for w in words:
        if w in ('DEPS', 'PRIVATE_DEPS'):
            taking = True
        elif w in ('SOURCES', 'STATIC', 'SHARED', 'MODULE', 'INTERFACE', 'INCLUDE', 'ENV', 'LABELS', 'TIMEOUT',
                   'PROCESSORS'):
            taking = False
        elif taking:
            deps.add(w)
    return deps


def read_libraries(root, files, tests=None):
    """name -> (folder, set of deps) of the libraries; the test executables
    (name -> (folder, set of deps)) go into `tests` when it is given."""
    libs = {}   # name -> (folder, set of deps)
    texts = []
    for path in cmake_files(files):
        with open(os.path.join(root, path), encoding='utf-8') as f:
            texts.append(re.sub(r'#[^\n]*', '', f.read()))
        folder = os.path.dirname(path)
        for m in LIBRARY.finditer(texts[-1]):
            libs[m.group(2)] = (folder, dep_words(m.group(3).split()))
        if tests is not None:
            for m in TEST.finditer(texts[-1]):
                tests[m.group(1)] = (folder, dep_words(m.group(2).split()))
    # Links may be added to a library from any folder, before or after the
    # folder that makes it is read.
    for text in texts:
        for m in LINK.finditer(text):
            if m.group(1) in libs:
                libs[m.group(1)][1].update(w for w in m.group(2).split()
                                           if w not in ('PUBLIC', 'PRIVATE', 'INTERFACE'))
        for m in ADD_SOURCES.finditer(text):
            if m.group(1) in libs:
                libs[m.group(1)][1].update(dep_words(m.group(2).split()))
    return libs


def check_libraries(root, files, errors, pending, enforce_all=False):
    tests = {}
    libs = read_libraries(root, files, tests)
    sub = {name: sublayer(folder + '/') for name, (folder, _) in libs.items()}
    # A test executable links only its own sub-layer and those below, like
    # the tests' includes; nothing links a test, so it closes no cycle.
    for name, (folder, deps) in sorted(tests.items()):
        here = sublayer(folder + '/')
        if here is None:
            continue
        for d in sorted(deps):
            if d in sub and sub[d] is not None and sub[d][0] > here[0]:
                text = (f'{folder}/CMakeLists.txt: test {name} (sub-layer {here[1]}) links {d} '
                        f'(sub-layer {sub[d][1]})')
                if enforced(here[1], True, enforce_all):
                    errors.append(text)
                else:
                    pending.links.append(text)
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
            if sub[name] is not None and sub[d] is not None and sub[d][0] > sub[name][0]:
                text = (f'{libs[name][0]}/CMakeLists.txt: library {name} (sub-layer {sub[name][1]}) '
                        f'depends on {d} (sub-layer {sub[d][1]})')
                if enforced(sub[name][1], False, enforce_all):
                    errors.append(text)
                else:
                    pending.links.append(text)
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
        errors.append('library cycle: ' + ' <-> '.join(f'{c} ({libs[c][0]}/)' for c in sorted(comp)))


def list_files(root):
    """The repository's files: git's list, or a walk outside a work tree."""
    try:
        out = subprocess.check_output(['git', '-C', root, 'ls-files', '--cached', '--others',
                                       '--exclude-standard'], text=True, stderr=subprocess.DEVNULL)
        files = out.split('\n')
    except (subprocess.CalledProcessError, FileNotFoundError):
        files = [os.path.relpath(os.path.join(d, f), root).replace(os.sep, '/')
                 for d, _, names in os.walk(root) for f in names]
    return [f for f in files if f and os.path.exists(os.path.join(root, f))]


def check(root, enforce_all=False):
    """(errors, pending summary lines) of the tree at root."""
    files = list_files(root)
    errors = []
    pending = Pending()
    check_sources(root, files, errors, pending, enforce_all)
    check_libraries(root, files, errors, pending, enforce_all)
    return errors, pending.summary()


def sublayer_order():
    """One line per sub-layer of layer 5, bottom to top: its name and the
    paths it holds."""
    return [f'{rank + 1}. {name}: ' + ', '.join(prefixes)
            for rank, (name, prefixes) in enumerate(GAME_SUBLAYERS)]


def main():
    args = sys.argv[1:]
    enforce_all = '--all-sublayers' in args
    args = [a for a in args if a != '--all-sublayers']
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..'))
    errors, pending = check(root, enforce_all)
    if enforce_all:
        print("check_layers: layer 5's sub-layers, bottom to top:")
        for line in sublayer_order():
            print('  ' + line)
    for e in errors:
        print(e)
    if pending:
        print('check_layers: the split of layer 5 has left (not failed on; --all-sublayers lists them):')
        for p in pending:
            print('  ' + p)
    if errors:
        print(f'check_layers: {len(errors)} break(s) of the layer table')
        return 1
    print('check_layers: every include and library keeps to its layer')
    return 0


if __name__ == '__main__':
    sys.exit(main())
