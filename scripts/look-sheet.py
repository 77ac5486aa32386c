#!/usr/bin/env python3
"""Contact sheets for docs/: screenshots side by side, optionally as a colour-blind viewer sees
them (the same full-severity matrices on linear RGB as tests/window/LookWindowTest.cpp).

  look-sheet.py OUT.png [--simulate protanopia|deuteranopia|tritanopia] [--scale N] IN.png...
"""
import struct
import sys
import zlib

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA only"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" +
                           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def simulate(rows, matrix):
    to_linear = [c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4
                 for c in range(256)]
    def to_srgb(v):
        v = min(max(v, 0.0), 1.0)
        v = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
        return int(round(v * 255))
    cache = {}
    out = []
    for row in rows:
        line = []
        for px in row:
            if px not in cache:
                lin = [to_linear[c] for c in px]
                cache[px] = tuple(to_srgb(sum(m * l for m, l in zip(r, lin))) for r in matrix)
            line.append(cache[px])
        out.append(line)
    return out


def main(argv):
    out, simulation, scale, inputs = argv[0], None, 1, []
    args = iter(argv[1:])
    for a in args:
        if a == "--simulate":
            simulation = MATRICES[next(args)]
        elif a == "--scale":
            scale = int(next(args))
        else:
            inputs.append(a)
    images = [read_png(p) for p in inputs]
    if simulation:
        images = [simulate(rows, simulation) for rows in images]
    images = [[row[::scale] for row in rows[::scale]] for rows in images]
    gap = [(255, 255, 255)] * 8
    height = max(len(rows) for rows in images)
    sheet = []
    for y in range(height):
        line = []
        for i, rows in enumerate(images):
            line += rows[y] if y < len(rows) else [(255, 255, 255)] * len(rows[0])
            if i + 1 < len(images):
                line += gap
        sheet.append(line)
    write_png(out, sheet)


if __name__ == "__main__":
    main(sys.argv[1:])
