#!/usr/bin/env python3
"""Writes docs/CODEMAP.md: every header under source/ and tests/support/, grouped per folder,
with the first sentence of the comment at its top, and every Designer form (.ui) with its class
and window title. --check only compares and fails when the
file is out of date or a header has no comment."""
import pathlib
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
TREES = ["source", "tests/support"]
MAP = ROOT / "docs" / "CODEMAP.md"
# Dots that do not end a sentence.
ABBREVIATIONS = {"e.g.", "i.e.", "z.B.", "vs."}

HEAD = """# Code map

Every unit of the suite by folder, with the first sentence of its header comment. Written by
`scripts/codemap.py`; `scripts/test.sh` fails when it is out of date, so run the script after
adding, removing or re-describing a header. Layers and libraries: see "Layout" in README.md.
"""


def summary(path):
    """The first sentence of the leading // comment block (before or after #pragma once)."""
    lines = []
    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if line == "#pragma once" and not lines:
            continue
        if not line.startswith("//"):
            break
        lines.append(line[2:].strip())
    text = " ".join(l for l in lines if l)
    if not text:
        return None
    for i, c in enumerate(text):
        if c == "." and (i + 1 == len(text) or text[i + 1] == " "):
            word = text[: i + 1].rsplit(" ", 1)[-1].lstrip("(")
            if word not in ABBREVIATIONS:
                return text[: i + 1]
    return text


def form_summary(path):
    """A Designer form: the class it builds and the window title it shows."""
    try:
        ui = ET.parse(path).getroot()
    except ET.ParseError:
        return None
    cls = (ui.findtext("class") or "").strip()
    top = ui.find("widget")
    title = None
    if top is not None:
        for prop in top.findall("property"):
            if prop.get("name") == "windowTitle":
                title = (prop.findtext("string") or "").strip()
    if not cls:
        return None
    kind = top.get("class") if top is not None else "form"
    text = f"Designer form of `{cls}` ({kind})"
    return text + (f', window title "{title}".' if title else ".")


def generate():
    missing = []
    folders = {}
    for tree in TREES:
        for pattern, describe in (("*.h", summary), ("*.ui", form_summary)):
            for path in sorted((ROOT / tree).rglob(pattern)):
                rel = path.relative_to(ROOT)
                text = describe(path)
                if text is None:
                    missing.append(str(rel))
                    continue
                folders.setdefault(str(rel.parent), []).append((rel.name, text.replace("|", "\\|")))
    out = [HEAD]
    for folder in sorted(folders):
        out.append(f"\n## {folder}/\n\n| Unit | What it is for |\n| --- | --- |\n")
        for name, text in sorted(folders[folder]):
            out.append(f"| `{name}` | {text} |\n")
    return "".join(out), missing


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit("usage: codemap.py [--check]")
    text, missing = generate()
    if missing:
        sys.exit("headers without a comment at the top, or unreadable forms:\n  " + "\n  ".join(missing))
    if check:
        if not MAP.exists() or MAP.read_text(encoding="utf-8") != text:
            sys.exit(f"{MAP.relative_to(ROOT)} is out of date: run scripts/codemap.py")
        return
    MAP.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
