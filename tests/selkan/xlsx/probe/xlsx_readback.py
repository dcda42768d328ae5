#!/usr/bin/env python3
"""Reads an exported workbook back with openpyxl and compares it with the expected cells."""
import subprocess
import sys
import tempfile
import os

import openpyxl


def main():
    probe, fixture = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as d:
        xlsx = os.path.join(d, "export.xlsx")
        cells = os.path.join(d, "cells.txt")
        subprocess.run([probe, fixture, xlsx, cells], check=True)
        sheets, expected = [], {}
        with open(cells, encoding="utf-8") as f:
            for line in f.read().split("\n"):
                if not line:
                    continue
                parts = line.split("\t")
                if len(parts) == 1:
                    sheets.append(parts[0])
                    expected[parts[0]] = {}
                    continue
                name, row, col, kind, value = parts[0], int(parts[1]), int(parts[2]), parts[3], "\t".join(parts[4:])
                expected[name][(row, col)] = (kind, value)
        wb = openpyxl.load_workbook(xlsx)
        errors = []
        if wb.sheetnames != sheets:
            errors.append("sheets %r, expected %r" % (wb.sheetnames, sheets))
        for name in sheets:
            ws = wb[name]
            got = {}
            for row in ws.iter_rows():
                for c in row:
                    if c.value is not None:
                        got[(c.row, c.column)] = c.value
            want = expected[name]
            if set(got) != set(want):
                errors.append("%s: cells differ: extra %r missing %r" % (
                    name, sorted(set(got) - set(want))[:5], sorted(set(want) - set(got))[:5]))
            for key, (kind, value) in want.items():
                v = got.get(key)
                if kind == "T":
                    ok = isinstance(v, str) and v == value
                else:
                    # The workbook keeps 16 significant digits.
                    ok = isinstance(v, (int, float)) and not isinstance(v, bool) and \
                        abs(float(v) - float(value)) <= 1e-15 * max(1.0, abs(float(value)))
                    if kind == "I":
                        ok = ok and float(v) == int(float(value))
                if not ok:
                    errors.append("%s %r: %r, expected %s %r" % (name, key, v, kind, value))
        for e in errors[:20]:
            print(e)
        sys.exit(1 if errors else 0)


main()
