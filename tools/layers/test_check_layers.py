#!/usr/bin/env python3
"""The include check on small scratch trees: what it lets through, what it stops."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402


class IncludeCheck(unittest.TestCase):
    def tree(self, files):
        scratch = tempfile.TemporaryDirectory(prefix="layers.")
        self.addCleanup(scratch.cleanup)
        root = scratch.name
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        return root

    def test_includes_of_the_own_folder_and_below_pass(self):
        root = self.tree({
            "document/A.cpp": '#include "document/A.h"\n#include "platform/File.h"\n#include <wx/string.h>\n',
            "mapview/V.cpp": '#include "document/A.h"\n#include "platform/gui/DragBroker.h"\n',
            "shell/S.cpp": '#include "sidepanel/P.h"\n#include "mapview/V.h"\n',
            "platform/gui/G.cpp": '#include "platform/File.h"\n#include "resources/StringTable.h"\n',
            "drivers/odbc/t.cpp": '#include "platform/DBaseFormat.h"\n',
        })
        self.assertEqual(check_layers.check(root), [])

    def test_each_kind_of_wrong_include_is_named(self):
        cases = [
            ("document/A.cpp", '#include "mapview/ZonewrightView.h"\n', "document/ includes mapview/, a folder above it"),
            ("mapview/V.cpp", '  #  include "sidepanel/HierarchyPage.h"\n', "mapview/ includes sidepanel/"),
            ("resources/R.cpp", '#include "document/Records.h"\n', "resources/ includes document/"),
            ("document/B.cpp", '#include "platform/gui/ImageObject.h"\n', "needs a display"),
            ("platform/P.cpp", '#include "platform/gui/ModalDialog.h"\n', "needs a display"),
            ("document/C.cpp", '#include "drivers/odbc/x.h"\n', "drivers stand apart"),
            ("drivers/odbc/d.c", '#include "platform/File.h"\n', "drivers stand apart"),
        ]
        for path, text, message in cases:
            with self.subTest(path=path):
                problems = check_layers.check(self.tree({path: text}))
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(path + ":1:", problems[0])
                self.assertIn(message, problems[0])


if __name__ == "__main__":
    unittest.main()
