#!/usr/bin/env python3
"""The docs' path check on a tiny tree: the paths that are there pass, a
missing file, a wildcard that matches nothing and a broken link fail."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_doc_paths  # noqa: E402

TREE = {
    'screens/ingame/flow_hud.cpp': '',
    'tools/roads/knock_out.txt': '',
    'docs/screens/fight.png': '',
    'docs/testing.md': '',
}


class CheckDocPathsTest(unittest.TestCase):
    def run_check(self, page):
        with tempfile.TemporaryDirectory() as root:
            for path, text in dict(TREE, **{'docs/page.md': page}).items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                    f.write(text)
            return check_doc_paths.check(root)[0]

    def test_paths_that_are_there_pass(self):
        page = ('The HUD is `screens/ingame/flow_hud.cpp` (screens/ingame/, `screens/*/flow_hud.cpp`).\n'
                'The road tools/roads/knock_out.txt, the seeds `tools/roads/<road>.txt`,\n'
                '`tools/roads/.../knock_out.txt`, `online/identity.key` in the user folder.\n'
                '![fight](screens/fight.png) and [testing](testing.md#roads).\n')
        self.assertEqual(self.run_check(page), [])

    def test_missing_paths_are_named_with_their_line(self):
        page = ('Fine: `screens/ingame/flow_hud.cpp`.\n'
                'Gone: `screens/ingame/flow_gone.cpp`, `tools/*.py`.\n'
                '![gone](screens/gone.png), [gone](gone.md).\n')
        self.assertEqual(self.run_check(page), [
            'docs/page.md:2: screens/ingame/flow_gone.cpp',
            'docs/page.md:2: tools/*.py',
            'docs/page.md:3: link screens/gone.png',
            'docs/page.md:3: link gone.md',
        ])


if __name__ == '__main__':
    unittest.main()
