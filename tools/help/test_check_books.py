#!/usr/bin/env python3
"""The book check finds each kind of dangling entry in a small book made here."""
import os
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_books  # noqa: E402

PROJECT = """[OPTIONS]
Contents file=b.hhc
Index file=b.hhk
Default topic=a.html

[FILES]
a.html
"""


def entry(local):
    return f'<LI> <OBJECT type="text/sitemap"><param name="Name" value="x"><param name="Local" value="{local}"></OBJECT>'


def book(path, members):
    with zipfile.ZipFile(path, "w") as z:
        for name, text in members.items():
            z.writestr(name, text)


def main():
    whole = {"b.hhp": PROJECT, "b.hhc": entry("a.html"), "b.hhk": entry("a.html#top"),
             "a.html": '<a href="a.html">self</a>'}
    cases = [
        ("whole", whole, 0),
        ("a page missing", {k: v for k, v in whole.items() if k != "a.html"}, 1),
        ("a contents entry dangling", dict(whole, **{"b.hhc": entry("gone.html")}), 1),
        ("an index entry dangling", dict(whole, **{"b.hhk": entry("gone.html")}), 1),
        ("an empty index", dict(whole, **{"b.hhk": "<UL></UL>"}), 1),
        ("a link dangling", dict(whole, **{"a.html": '<a href="gone.html">x</a>'}), 1),
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, members, expect_problems in cases:
            path = os.path.join(folder, "b.htb")
            book(path, members)
            found = len(check_books.check(path))
            if (found > 0) != (expect_problems > 0):
                print(f"{name}: {found} problems found")
                failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
