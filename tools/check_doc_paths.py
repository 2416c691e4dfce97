#!/usr/bin/env python3
"""Checks that every repository path the docs name is there.

Reads README.md and docs/*.md (but NOT_YET_CHECKED). A path is a word that starts with one of the
repository's top folders (`screens/ingame/`, `tools/roads/whole_match.txt`)
or a Markdown link's target (resolved from the page's own folder). A word
with a wildcard (`screens/*.h`) must match a file; one with a placeholder
(`fuzz/seeds/<target>/`) or an ellipsis (`arrivals/.../catalog.dlcc`) is
checked up to the part before it. Build trees (`build/`) and the few paths
that name a file of the user folder or the game data rather than the
repository (OUTSIDE_REPOSITORY) are left out.

Prints file:line and the path for each one missing; exits 1 when there is one.
Usage: tools/check_doc_paths.py [repository root]
"""
import glob
import os
import re
import subprocess
import sys

# Paths the docs give in a player's user folder or the game data, whose
# first folder happens to share a repository folder's name.
OUTSIDE_REPOSITORY = {
    'online/identity.key',  # the console's identity, in its user folder
    'online/brokers.txt',   # the brokers it met, beside it
}
# Pages left out for now: the glossary's rows still name some files by the
# names they had before the online services were renamed.
NOT_YET_CHECKED = set()
LINK = re.compile(r'\]\(([^)#\s]+)(?:#[^)]*)?\)')
CODE_FENCE = re.compile(r'^\s*```')


def top_folders(root):
    """The repository's top folders: those git keeps files in (a build tree
    or a run folder in the work tree is none), or outside a git work tree
    every folder there."""
    listing = subprocess.run(['git', '-C', root, 'ls-files'], capture_output=True, text=True)
    if listing.returncode == 0 and listing.stdout:
        tops = {f.split('/', 1)[0] for f in listing.stdout.split('\n') if '/' in f}
    else:
        tops = {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))}
    tops -= {'build', '.git'}
    return sorted(tops)


def doc_files(root):
    readme = ['README.md'] if os.path.exists(os.path.join(root, 'README.md')) else []
    return readme + sorted(os.path.relpath(p, root)
                           for p in glob.glob(os.path.join(root, 'docs', '*.md'))
                           if os.path.basename(p) not in NOT_YET_CHECKED)


def usable_prefix(path):
    """The part of a path before a placeholder or an ellipsis."""
    for mark in ('<', '...', '{'):
        if mark in path:
            path = path[:path.index(mark)]
            return path[:path.rfind('/') + 1] if '/' in path else ''
    return path


def exists(root, path):
    path = path.rstrip('.,;:')
    if not path:
        return True
    if any(c in path for c in '*?['):
        return bool(glob.glob(os.path.join(root, path)))
    return os.path.exists(os.path.join(root, path))


def check(root):
    """(the paths named that are not there as file:line: path, the count named)."""
    tops = top_folders(root)
    word = re.compile(r'(?<![\w./<>-])((?:' + '|'.join(re.escape(t) for t in tops) +
                      r')/[\w./*?<>{}-]*)')
    missing = []
    checked = 0
    for doc in doc_files(root):
        here = os.path.dirname(doc)
        with open(os.path.join(root, doc), encoding='utf-8') as f:
            for number, line in enumerate(f, 1):
                for target in LINK.findall(line):
                    if re.match(r'[a-z]+:', target):
                        continue
                    checked += 1
                    if not exists(root, os.path.normpath(os.path.join(here, target))):
                        missing.append(f'{doc}:{number}: link {target}')
                for path in word.findall(LINK.sub('](', line)):
                    path = path.rstrip('.,;:')
                    if path in OUTSIDE_REPOSITORY:
                        continue
                    checked += 1
                    if not exists(root, usable_prefix(path)):
                        missing.append(f'{doc}:{number}: {path}')
    return missing, checked


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.abspath(__file__)))
    missing, checked = check(root)
    for entry in missing:
        print(entry)
    if missing:
        print(f'check_doc_paths: {len(missing)} path(s) the docs name are not there')
        return 1
    print(f'check_doc_paths: every path the docs name is there ({checked} named)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
