#!/usr/bin/env python3
"""Prints the bishop and rook multipliers of src/core/slider_reach.cpp.

Usage: gen_reach_multipliers.py
For each square index in turn (a1 = 0 .. h8 = 63), first the bishop's and then the rook's,
the search draws numbers from one xorshift64* sequence (seed 0x9E3779B97F4A7C15), takes the
AND of three draws as a candidate with few bits set, skips candidates that put fewer than six
bits into the top byte of mask x candidate, and keeps the first under which no two occupancies
of the mask with different reaches share a slot. The build never runs this (it is slow); the
numbers are committed and reach_tables_init checks them.
"""
import sys

MASK64 = (1 << 64) - 1
BISHOP = ((-1, -1), (1, -1), (-1, 1), (1, 1))
ROOK = ((0, -1), (-1, 0), (1, 0), (0, 1))


class Sequence:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        s = self.state
        s ^= s >> 12
        s ^= (s << 25) & MASK64
        s ^= s >> 27
        self.state = s
        return (s * 2685821657736338717) & MASK64


def walk(index, steps, occupied, edges_out):
    reach = 0
    for df, dr in steps:
        f, r = (index & 7) + df, (index >> 3) + dr
        while 0 <= f < 8 and 0 <= r < 8:
            if edges_out and not (0 <= f + df < 8 and 0 <= r + dr < 8):
                break
            bit = 1 << (f + 8 * r)
            reach |= bit
            if occupied & bit:
                break
            f, r = f + df, r + dr
    return reach


def search(index, steps, sequence):
    mask = walk(index, steps, 0, True)
    shift = 64 - bin(mask).count("1")
    occupancies, reaches = [], []
    subset = 0
    while True:
        occupancies.append(subset)
        reaches.append(walk(index, steps, subset, False))
        subset = (subset - mask) & mask
        if subset == 0:
            break
    while True:
        candidate = sequence.next() & sequence.next() & sequence.next()
        if bin(((mask * candidate) & MASK64) >> 56).count("1") < 6:
            continue
        slots = {}
        for occupancy, reach in zip(occupancies, reaches):
            slot = ((occupancy * candidate) & MASK64) >> shift
            if slots.setdefault(slot, reach) != reach:
                break
        else:
            return candidate


def main():
    if len(sys.argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    sequence = Sequence(0x9E3779B97F4A7C15)
    found = {"bishop": [], "rook": []}
    for index in range(64):
        found["bishop"].append(search(index, BISHOP, sequence))
        found["rook"].append(search(index, ROOK, sequence))
    for name in ("bishop", "rook"):
        print(name)
        for i in range(0, 64, 4):
            print(" ".join("0x%016XULL," % n for n in found[name][i:i + 4]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
