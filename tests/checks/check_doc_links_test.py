#!/usr/bin/env python3
"""The docs' link check on small trees: each case is one line of a page under docs/ and whether
the check must report it (with the page and line)."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-doc-links")

# (line on docs/page.md, reported?); docs/images/shown.png and docs/other.md exist.
CASES = [
    ("![a picture](images/shown.png)", False),
    ("![a picture](images/missing.png)", True),
    ("![a picture](images/shown.png \"with a title\")", False),
    ("see [another page](other.md#a-section)", False),
    ("see [a page that went](gone.md)", True),
    ("[up and back](../docs/images/shown.png)", False),
    ("[the store](https://example.com/missing.png) and [mail](mailto:a@b.c)", False),
    ("[this page's section](#where-things-are)", False),
    ("`![shown as code](images/missing.png)`", False),
    ("| ![one](images/shown.png) | ![two](images/missing2.png) |", True),
]


def run(root):
    return subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)


def tree(root, page_text):
    os.makedirs(os.path.join(root, "docs", "images"))
    open(os.path.join(root, "docs", "images", "shown.png"), "wb").close()
    with open(os.path.join(root, "docs", "other.md"), "w") as f:
        f.write("# Other\n")
    with open(os.path.join(root, "docs", "page.md"), "w") as f:
        f.write(page_text)


class CheckDocLinks(unittest.TestCase):
    def test_each_case(self):
        for line, reported in CASES:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as root:
                tree(root, "# Page\n" + line + "\n")
                result = run(root)
                self.assertEqual(result.returncode, 1 if reported else 0, result.stderr)
                if reported:
                    self.assertIn(os.path.join("docs", "page.md") + ":2: links to ", result.stderr)

    def test_fenced_code_is_not_read_and_the_readme_is(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root, "```\n![an example](images/missing.png)\n```\n")
            self.assertEqual(run(root).returncode, 0)
            with open(os.path.join(root, "README.md"), "w") as f:
                f.write("![a picture](docs/images/shown.png)\n![gone](docs/images/gone.png)\n")
            result = run(root)
            self.assertEqual(result.returncode, 1)
            self.assertIn("README.md:2: links to docs/images/gone.png", result.stderr)


if __name__ == "__main__":
    unittest.main()
