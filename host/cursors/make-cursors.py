#!/usr/bin/env python3
"""Writes the host's cursors as 32 by 32 two-colour .cur files: black shapes with a white rim, the rest
clear. Run it here after changing a shape; the .cur files are kept beside it."""
import struct

SIZE = 32


def arrow_pair(horizontal):
    """A shaft with a head at each end across the middle, and two bars across it: sizing."""
    black = set()
    for t in range(4, 28):
        black |= {(t, 15), (t, 16)}
    for i in range(5):
        for s in range(15 - i, 17 + i):
            black |= {(4 + i, s), (27 - i, s)}
    for s in range(8, 24):
        black |= {(13, s), (18, s)}
    return black if horizontal else {(y, x) for x, y in black}


def column_move():
    """A column (a box) with a shaft through it and heads to either side: moving a column."""
    black = set()
    for x in range(11, 21):
        black |= {(x, 9), (x, 22)}
    for y in range(9, 23):
        black |= {(11, y), (20, y)}
    for t in range(2, 30):
        black |= {(t, 15), (t, 16)}
    for i in range(4):
        for s in range(15 - i, 17 + i):
            black |= {(2 + i, s), (29 - i, s)}
    return black


def write(path, black, hot):
    rim = {(x + dx, y + dy) for x, y in black for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - black
    rim = {(x, y) for x, y in rim if 0 <= x < SIZE and 0 <= y < SIZE}
    colour = b""  # 1 bit a pixel, 1 white, bottom row first
    mask = b""  # 1 bit a pixel, 1 clear
    for y in reversed(range(SIZE)):
        c = m = 0
        for x in range(SIZE):
            c = c << 1 | ((x, y) in rim)
            m = m << 1 | ((x, y) not in black and (x, y) not in rim)
        colour += struct.pack(">I", c)
        mask += struct.pack(">I", m)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, len(colour) + len(mask), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + colour + mask
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot[0], hot[1], len(image), 22)
    with open(path, "wb") as f:
        f.write(directory + image)


write("column-sizing.cur", arrow_pair(True), (15, 15))
write("row-sizing.cur", arrow_pair(False), (15, 15))
write("column-move.cur", column_move(), (15, 15))
