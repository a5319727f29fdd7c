#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder above its own.

The folders depend one way, bottom up:
  platform <- resources <- document <- mapview <- datasources <- sidepanel <- shell <- app
A file may include headers of its own folder and of the folders below it
(tests and benchmarks may include any). platform/gui holds the platform's
windowed half: it may use platform/ and resources/ (the string table), and
platform/, resources/ and document/ build without a display and never
include it. drivers/odbc stands apart: nothing includes it and it
includes none of the program's folders.
"""
import os
import re
import sys

ORDER = ["platform", "resources", "document", "mapview", "datasources", "sidepanel", "shell", "app"]
RANK = {name: i for i, name in enumerate(ORDER)}
WINDOWLESS = {"platform", "resources", "document"}
# What the driver may share with the program: plain layouts, no toolkit.
DRIVER_SHARED = {"platform/DBaseFormat.h"}
INCLUDE_PATH = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([a-z_]+/)?')


def folder_of(root, path):
    parts = os.path.relpath(path, root).split(os.sep)
    if parts[0] == "platform" and len(parts) > 2 and parts[1] == "gui":
        return "resources", True
    return parts[0], False


def check(root):
    problems = []
    for top_name in ORDER + ["drivers"]:
        top = os.path.join(root, top_name)
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".c", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                folder, windowed = folder_of(root, path)
                where = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        used = m.group(1)
                        if folder == "drivers" and INCLUDE_PATH.match(line).group(1) in DRIVER_SHARED:
                            continue
                        if folder == "drivers" or used == "drivers":
                            if used in RANK or (used == "drivers" and folder != "drivers"):
                                problems.append(f"{where}:{number}: includes {used}/ (drivers stand apart)")
                            continue
                        if used not in RANK:
                            continue
                        if RANK[used] > RANK[folder]:
                            problems.append(f"{where}:{number}: {folder}/ includes {used}/, a folder above it")
                        elif used == "platform" and m.group(2) == "gui/" and folder in WINDOWLESS and not windowed:
                            problems.append(f"{where}:{number}: {folder}/ includes platform/gui/, which needs a display")
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} includes go upwards; each folder may use only the folders below it: " + " <- ".join(ORDER)
              + " (platform/gui only from mapview/ up)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
