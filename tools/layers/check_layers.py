#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder above its own.

The folders depend one way, bottom up:
  platform <- resources <- document <- mapview <- datasources <- sidepanel <- shell <- app
A file may include headers of its own folder and of the folders below it
(tests and benchmarks may include any). drivers/odbc stands apart: nothing
includes it and it includes none of the program's folders.
"""
import os
import re
import sys

ORDER = ["platform", "resources", "document", "mapview", "datasources", "sidepanel", "shell", "app"]
RANK = {name: i for i, name in enumerate(ORDER)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def check(root):
    problems = []
    for folder in ORDER + ["drivers"]:
        top = os.path.join(root, folder)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".c", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        used = m.group(1)
                        if folder == "drivers" or used == "drivers":
                            if used in RANK or (used == "drivers" and folder != "drivers"):
                                problems.append(f"{os.path.relpath(path, root)}:{number}: includes {used}/ (drivers stand apart)")
                            continue
                        if used in RANK and RANK[used] > RANK[folder]:
                            problems.append(f"{os.path.relpath(path, root)}:{number}: {folder}/ includes {used}/, a folder above it")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} includes go upwards; each folder may use only the folders below it: " + " <- ".join(ORDER))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
