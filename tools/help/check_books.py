#!/usr/bin/env python3
"""Checks that a packed help book is whole: every page its project lists,
every contents entry and every index entry is a file inside the archive,
and every link between its pages leads to one."""
import re
import sys
import zipfile


def local_targets(text):
    return re.findall(r'<param\s+name="Local"\s+value="([^"]+)"', text, re.I)


def check(archive_path):
    problems = []
    with zipfile.ZipFile(archive_path) as book:
        names = set(book.namelist())
        projects = [n for n in names if n.lower().endswith(".hhp")]
        if len(projects) != 1:
            return [f"{archive_path}: expected one .hhp, found {len(projects)}"]
        project = book.read(projects[0]).decode("cp1252")
        options = dict(re.findall(r"^([A-Za-z ]+)=(.*)$", project.split("[FILES]")[0], re.M))
        files = [l.strip() for l in project.split("[FILES]", 1)[-1].splitlines() if l.strip()]
        for key in ("Contents file", "Index file", "Default topic"):
            target = options.get(key, "").strip()
            if target not in names:
                problems.append(f"{key} '{target}' is not in the archive")
        for page in files:
            if page not in names:
                problems.append(f"page '{page}' is not in the archive")
        for key in ("Contents file", "Index file"):
            target = options.get(key, "").strip()
            if target in names:
                entries = local_targets(book.read(target).decode("cp1252"))
                if not entries:
                    problems.append(f"{target} has no entries")
                for entry in entries:
                    if entry.split("#")[0] not in names:
                        problems.append(f"{target} entry '{entry}' is not in the archive")
        for page in (n for n in names if n.lower().endswith(".html")):
            for link in re.findall(r'href="([^"#:]+)', book.read(page).decode("cp1252"), re.I):
                if link not in names:
                    problems.append(f"{page} links to '{link}', which is not in the archive")
    return [f"{archive_path}: {p}" for p in problems]


def main():
    problems = [p for path in sys.argv[1:] for p in check(path)]
    for p in problems:
        print(p)
    return 1 if problems or len(sys.argv) < 2 else 0


if __name__ == "__main__":
    sys.exit(main())
