#!/usr/bin/env python3
"""Writes the seed corpus for the Record.dat fuzz target (run by hand; the output is committed)."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def rec(name: bytes, score: int, date: float) -> bytes:
    return struct.pack("<H", len(name)) + name + struct.pack("<hd", score, date)


DEFAULT = rec(b"---", 999, 38047.0)
FILES = {
    "default-table.dat": DEFAULT * 5,
    "japanese-names.dat": rec("山田太".encode("cp932"), 4, 45000.0)
    + rec("ｱｲｳ".encode("cp932"), 5, 45001.0)
    + rec("たろう".encode("cp932"), -1, 45002.0)
    + rec(b"", 32767, 0.0)
    + rec(b"BOB", -32768, 45003.0),
    "two-records.dat": rec("ＡＢＣ".encode("cp932"), 3, 45100.0) + rec(b"Ann", 7, 45101.0),
    "cut-in-name.dat": rec(b"Ann", 7, 45101.0) + b"\x05\x00XY",
    # An invalid name, a NaN date, and more than five records.
    "nan-date-bad-name.dat": rec(b"\x81\x20\xff", 1, float("nan")) + DEFAULT * 5,
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
