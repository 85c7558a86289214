#!/usr/bin/env python3
"""Tries tools/folder_check.py on small trees of its own: each wrong include
(up a floor, across a floor, in angle brackets, by a path from the file's own
folder) fails the check and is named; includes that point down, or stay in
their folder, pass. Run by ctest (make test)."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "folder_check.py")


class FolderCheck(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as src:
            for folder in ("platform", "store", "common", "register", "totals", "settings", "printing",
                           "category", "lists", "plans", "ledger", "shell", "app"):
                os.makedirs(os.path.join(src, folder))
            for path, text in files.items():
                with open(os.path.join(src, path), "w", encoding="utf-8") as f:
                    f.write(text)
            done = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    def test_includes_down_the_floors_pass(self):
        code, out = self.run_on({
            "store/state.h": '#include "platform/text.h"\n#include <QString>\n#include "state_parts.h"\n',
            "ledger/ledger_window.cpp": '#include "ledger/ledger_window.h"\n#include "lists/place_list.h"\n'
                                        '#include "../common/list_grid.h"\n',
            "shell/main_window.cpp": '#  include <register/item_list.h>\n',
        })
        self.assertEqual(code, 0, out)

    def test_every_wrong_include_fails_and_is_named(self):
        cases = {
            '#include "shell/main_window.h"\n': "store/ includes shell/, which stands above it",
            '#include <ledger/ledger_window.h>\n': "store/ includes ledger/, which stands above it",
            '#include "../common/list_grid.h"\n': "store/ includes common/, which stands above it",
            '#include "./../../src/app/main.h"\n': None,  # leaves the tree: not a folder of it
        }
        for line, named in cases.items():
            with self.subTest(line=line):
                code, out = self.run_on({"store/state.h": line})
                if named is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn("state.h:1: " + named, out)

    def test_a_folder_of_the_same_floor_fails(self):
        code, out = self.run_on({"totals/category_totals.h": '#include "../register/item_list.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("totals/ includes register/, which stands on the same floor", out)

    def test_a_folder_without_a_floor_fails(self):
        code, out = self.run_on({})
        self.assertEqual(code, 0, out)
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "reports"))
            done = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertIn("reports/: this folder has no floor", done.stderr)


if __name__ == "__main__":
    unittest.main()
