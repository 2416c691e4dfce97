#!/usr/bin/env python3
"""The layer check on tiny trees: what passes, what is only counted while the
split of layer 5 goes on, and what fails."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
import check_layers  # noqa: E402


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


# Two game libraries one way: the in-game flow (screens) over the match,
# the match over the online library.
CLEAN = {
    'online/CMakeLists.txt': 'gorvane_add_library(t_online SOURCES peer.cpp DEPS t_engine)\n',
    'online/peer.h': '#pragma once\n',
    'online/peer.cpp': '#include "online/peer.h"\n',
    'match/CMakeLists.txt': 'gorvane_add_library(t_match SOURCES fight.cpp DEPS t_online t_draw)\n',
    'match/fight.h': '#pragma once\n',
    'match/fight.cpp': '#include "match/fight.h"\n#include "online/peer.h"\n#include "ui/draw2d/quad.h"\n',
    'ui/draw2d/CMakeLists.txt': 'gorvane_add_library(t_draw SOURCES quad.cpp DEPS t_engine)\n',
    'ui/draw2d/quad.h': '#pragma once\n',
    'ui/draw2d/quad.cpp': '#include "ui/draw2d/quad.h"\n',
    'screens/CMakeLists.txt': 'gorvane_add_library(t_flow SOURCES hud.cpp DEPS t_match t_engine)\n',
    'screens/hud.h': '#pragma once\n',
    'screens/hud.cpp': '#include "screens/hud.h"\n#include "match/fight.h"\n',
    'engine/CMakeLists.txt': 'gorvane_add_library(t_engine SOURCES core.cpp)\n',
    'engine/core.cpp': '',
}


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.saved = (set(check_layers.ENFORCED_SUBLAYERS), set(check_layers.ENFORCED_SUBLAYER_TESTS))
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        check_layers.ENFORCED_SUBLAYERS, check_layers.ENFORCED_SUBLAYER_TESTS = self.saved
        self.dir.cleanup()

    def run_check(self, changes, enforce_all=False):
        # Each check on a tree of its own: no file of an earlier one is left.
        root = tempfile.mkdtemp(dir=self.root)
        tree = dict(CLEAN)
        tree.update(changes)
        write_tree(root, tree)
        return check_layers.check(root, enforce_all)

    def test_layers_kept_pass_with_nothing_left(self):
        errors, pending = self.run_check({})
        self.assertEqual(errors, [])
        self.assertEqual(pending, [])

    def test_up_include_is_counted_until_its_sublayer_is_enforced(self):
        check_layers.ENFORCED_SUBLAYERS.discard('2d')
        check_layers.ENFORCED_SUBLAYER_TESTS.discard('2d')
        up = {'ui/draw2d/quad.cpp': '#include "ui/draw2d/quad.h"\n#include "screens/hud.h"\n',
              'ui/draw2d/tests/quad_test.cpp': '#include "screens/hud.h"\n#include "screens/hud.h"\n'}
        errors, pending = self.run_check(up)
        self.assertEqual(errors, [])
        self.assertEqual(pending, ['2d -> screens/services: 1 include(s) in 1 file(s)',
                                   '2d -> screens/services (tests): 2 include(s) in 1 file(s)'])

        check_layers.ENFORCED_SUBLAYERS.add('2d')
        errors, pending = self.run_check(up)
        self.assertEqual(errors, ['ui/draw2d/quad.cpp:2: sub-layer 2d of layer 5 includes sub-layer '
                                  'screens/services: "screens/hud.h"'])
        self.assertEqual(pending, ['2d -> screens/services (tests): 2 include(s) in 1 file(s)'])

        errors, _ = self.run_check(up, enforce_all=True)
        self.assertEqual(len(errors), 3)

    def test_enforced_sublayer_fails_on_an_up_include(self):
        cases = [
            ('online/peer.cpp', '#include "match/fight.h"\n', 'online', 'match'),
            ('online/peer.cpp', '#include "ui/draw2d/quad.h"\n', 'online', '2d'),
            ('match/fight.cpp', '#include "screens/hud.h"\n', 'match', 'screens/services'),
            ('match/fight.cpp', '#include "screens/menu.h"\n', 'match', 'screens/services'),
            ('ui/draw2d/quad.cpp', '#include "match/fight.h"\n', '2d', 'match'),
            ('ui/draw2d/quad.cpp', '#include "screens/menu.h"\n', '2d', 'screens/services'),
        ]
        for path, text, source, target in cases:
            with self.subTest(path=path, include=text):
                errors, _ = self.run_check({path: text, 'screens/menu.h': '#pragma once\n'})
                self.assertEqual(len(errors), 1)
                self.assertIn(f'{path}:1: sub-layer {source} of layer 5 includes sub-layer {target}',
                              errors[0])

    def test_tests_keep_to_their_sublayer(self):
        cases = [
            ('match/tests/fight_test.cpp', 'match'),
            ('ui/draw2d/tests/quad_test.cpp', '2d'),
            ('online/tests/peer_test.cpp', 'online'),
        ]
        for path, source in cases:
            with self.subTest(path=path):
                errors, pending = self.run_check({path: '#include "screens/hud.h"\n'})
                self.assertEqual(errors, [f'{path}:1: sub-layer {source} of layer 5 includes sub-layer '
                                          'screens/services: "screens/hud.h"'])
                self.assertEqual(pending, [])
        # A test of the screens drives the match with the real flow.
        errors, pending = self.run_check({'screens/tests/hud_fight_test.cpp':
                                          '#include "screens/hud.h"\n#include "match/fight.h"\n'})
        self.assertEqual((errors, pending), ([], []))

    def test_tests_of_a_sublayer_not_enforced_are_counted(self):
        check_layers.ENFORCED_SUBLAYER_TESTS.discard('match')
        errors, pending = self.run_check({'match/tests/fight_test.cpp': '#include "screens/hud.h"\n'})
        self.assertEqual(errors, [])
        self.assertEqual(pending, ['match -> screens/services (tests): 1 include(s) in 1 file(s)'])

    def test_test_executable_links_only_its_sublayer_and_below(self):
        up = {'match/CMakeLists.txt':
              'gorvane_add_library(t_match SOURCES fight.cpp DEPS t_online t_draw)\n'
              'gorvane_add_test(t_fight_test\n  SOURCES tests/fight_test.cpp\n  DEPS t_match t_flow\n'
              '  LABELS threads)\n'}
        errors, pending = self.run_check(up)
        self.assertEqual(errors, ['match/CMakeLists.txt: test t_fight_test (sub-layer match) links t_flow '
                                  '(sub-layer screens/services)'])
        self.assertEqual(pending, [])

        check_layers.ENFORCED_SUBLAYER_TESTS.discard('match')
        errors, pending = self.run_check(up)
        self.assertEqual(errors, [])
        self.assertEqual(pending, ['match/CMakeLists.txt: test t_fight_test (sub-layer match) links t_flow '
                                   '(sub-layer screens/services)'])

        # Links down, and a screens test linking the match, pass; a test
        # closes no cycle.
        down = {'match/CMakeLists.txt':
                'gorvane_add_library(t_match SOURCES fight.cpp DEPS t_online t_draw)\n'
                'gorvane_add_test(t_fight_test SOURCES tests/fight_test.cpp DEPS t_match t_online)\n',
                'screens/tests/CMakeLists.txt':
                'gorvane_add_test(t_hud_test SOURCES hud_test.cpp DEPS t_flow t_match)\n'}
        errors, pending = self.run_check(down, enforce_all=True)
        self.assertEqual((errors, pending), ([], []))

    def test_longest_prefix_names_the_sublayer(self):
        check_layers.ENFORCED_SUBLAYERS.discard('2d')
        errors, pending = self.run_check({'ui/draw2d/quad.cpp': '#include "screens/menu.h"\n',
                                          'screens/menu.h': '#pragma once\n'})
        self.assertEqual(errors, [])
        self.assertEqual(pending, ['2d -> screens/services: 1 include(s) in 1 file(s)'])

    def test_parts_of_the_screens_depend_one_way(self):
        parts = {'screens/manager/hub.h': '#pragma once\n',
                 'screens/frontend/page.h': '#pragma once\n',
                 'screens/flow_request/step.h': '#pragma once\n'}
        cases = [
            # (file, include, the break or None)
            ('screens/frontend/page.cpp', 'screens/manager/hub.h', None),
            ('screens/manager/hub.cpp', 'screens/frontend/page.h', ('screens/manager', 'screens/frontend')),
            ('screens/fixed.cpp', 'screens/manager/hub.h', ('screens/services', 'screens/manager')),
            # The longest prefix names the part: the services' own folder at the bottom.
            ('screens/services/tasks/task.cpp', 'screens/flow_request/step.h',
             ('screens/services', 'screens/flow_request')),
            ('screens/flow_request/step.cpp', 'screens/frontend/page.h', None),
            ('screens/manager/tests/hub_test.cpp', 'screens/frontend/page.h',
             ('screens/manager', 'screens/frontend')),
        ]
        for path, target, broken in cases:
            with self.subTest(path=path, include=target):
                tree = dict(parts)
                tree[path] = f'#include "{target}"\n'
                errors, _ = self.run_check(tree, enforce_all=True)
                if broken is None:
                    self.assertEqual(errors, [])
                else:
                    self.assertEqual(errors, [f'{path}:1: sub-layer {broken[0]} of layer 5 includes sub-layer '
                                              f'{broken[1]}: "{target}"'])

    def test_the_order_lists_every_sublayer_bottom_to_top(self):
        order = check_layers.sublayer_order()
        self.assertEqual(len(order), len(check_layers.GAME_SUBLAYERS))
        self.assertEqual(order[0], '1. online: online/')
        self.assertTrue(order[-1].endswith('screens/flow_request/'))

    def test_library_cycle_fails_even_among_sublayers_not_yet_enforced(self):
        check_layers.ENFORCED_SUBLAYERS.discard('2d')
        # Through the enforced match, the cycle fails; the up link itself is
        # the 2D layer's and waits.
        cycle = {'ui/draw2d/CMakeLists.txt':
                 'gorvane_add_library(t_draw SOURCES quad.cpp DEPS t_engine t_flow)\n'}
        errors, pending = self.run_check(cycle)
        self.assertEqual(errors, ['library cycle: t_draw (ui/draw2d/) <-> t_flow (screens/) <-> t_match (match/)'])
        self.assertEqual(pending, ['ui/draw2d/CMakeLists.txt: library t_draw (sub-layer 2d) depends on t_flow '
                                   '(sub-layer screens/services)'])

        # Between the 2D layer and the screens, neither enforced, the cycle
        # fails all the same; only the up link waits.
        cycle = {'ui/draw2d/CMakeLists.txt':
                 'gorvane_add_library(t_draw SOURCES quad.cpp DEPS t_engine t_hud)\n',
                 'screens/hud/CMakeLists.txt': 'gorvane_add_library(t_hud SOURCES hud.cpp DEPS t_draw)\n',
                 'screens/hud/hud.cpp': ''}
        errors, pending = self.run_check(cycle)
        self.assertEqual(errors, ['library cycle: t_draw (ui/draw2d/) <-> t_hud (screens/hud/)'])
        self.assertEqual(pending, ['ui/draw2d/CMakeLists.txt: library t_draw (sub-layer 2d) depends on t_hud '
                                   '(sub-layer screens/services)'])

        # Two libraries of the screens' own sub-layer that link each other.
        cycle = {'screens/hud/CMakeLists.txt': 'gorvane_add_library(t_hud SOURCES hud.cpp DEPS t_flow)\n',
                 'screens/hud/hud.cpp': '',
                 'screens/CMakeLists.txt': 'gorvane_add_library(t_flow SOURCES hud.cpp DEPS t_match t_hud)\n'}
        errors, pending = self.run_check(cycle)
        self.assertEqual(errors, ['library cycle: t_flow (screens/) <-> t_hud (screens/hud/)'])
        self.assertEqual(pending, [])

    def test_sources_added_from_another_folder_bring_their_links(self):
        # One library made in screens/, a screens/ sub-folder adding its files to it.
        one = {'screens/hud/CMakeLists.txt': 'gorvane_add_sources(t_flow\n  SOURCES hud.cpp\n  DEPS t_draw)\n',
               'screens/hud/hud.cpp': '#include "ui/draw2d/quad.h"\n'}
        errors, pending = self.run_check(one)
        self.assertEqual(errors, [])
        self.assertEqual(pending, [])

        # What the added files link is the library's own: a link back to it
        # from below is a cycle.
        one['match/CMakeLists.txt'] = 'gorvane_add_library(t_match SOURCES fight.cpp DEPS t_online t_draw)\n'
        one['ui/draw2d/CMakeLists.txt'] = 'gorvane_add_library(t_draw SOURCES quad.cpp DEPS t_engine)\n'
        one['screens/hud/CMakeLists.txt'] = 'gorvane_add_sources(t_flow SOURCES hud.cpp DEPS t_draw t_title)\n'
        one['title/CMakeLists.txt'] = 'gorvane_add_library(t_title SOURCES boot.cpp DEPS t_flow)\n'
        one['title/boot.cpp'] = ''
        errors, _ = self.run_check(one)
        self.assertEqual(errors, ['screens/CMakeLists.txt: library t_flow (layer 5) depends on t_title (layer 6)',
                                  'library cycle: t_flow (screens/) <-> t_title (title/)'])

    def test_enforced_match_fails_on_a_link_up_and_its_cycle(self):
        cycle = {'match/CMakeLists.txt':
                 'gorvane_add_library(t_match SOURCES fight.cpp DEPS t_online t_flow)\n'}
        errors, pending = self.run_check(cycle)
        self.assertIn('match/CMakeLists.txt: library t_match (sub-layer match) depends on t_flow '
                      '(sub-layer screens/services)', errors)
        self.assertIn('library cycle: t_flow (screens/) <-> t_match (match/)', errors)
        self.assertEqual(pending, [])

    def test_library_cycle_outside_layer_five_fails(self):
        errors, _ = self.run_check({
            'engine/CMakeLists.txt': 'gorvane_add_library(t_engine SOURCES core.cpp DEPS t_files)\n',
            'engine/files/CMakeLists.txt': 'gorvane_add_library(t_files SOURCES f.cpp DEPS t_engine)\n',
            'engine/files/f.cpp': ''})
        self.assertEqual(errors, ['library cycle: t_engine (engine/) <-> t_files (engine/files/)'])

    def test_layer_rule_still_holds_below_layer_five(self):
        errors, _ = self.run_check({'engine/core.cpp': '#include "match/fight.h"\n'})
        self.assertEqual(errors, ['engine/core.cpp:1: layer 3 (engine/) includes layer 5: "match/fight.h"'])


if __name__ == '__main__':
    unittest.main()
