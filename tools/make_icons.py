#!/usr/bin/env python3
"""Draws the program's two pictures as PNG files, with nothing beyond the
standard library: the application icon (a press sheet with its pieces) and
the exit button's open door; and the icon again as the Windows program's
tolvane.ico (16, 32 and 64 pixels). Run it from the project root after a change.
resources/icons/tolvane.svg draws the same icon by hand on the same pixel
grid; keep the two alike (rendered at 32 px they agree pixel for pixel)."""

import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "resources" / "icons"


def png(path, pixels):
    path.write_bytes(png_bytes(pixels))


def png_bytes(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def halved(pixels):
    """Each 2 x 2 block averaged, colour weighted by its opacity."""
    out = []
    for y in range(0, len(pixels), 2):
        row = []
        for x in range(0, len(pixels[0]), 2):
            block = [pixels[y][x], pixels[y][x + 1], pixels[y + 1][x], pixels[y + 1][x + 1]]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                row.append((0, 0, 0, 0))
                continue
            row.append(tuple(round(sum(p[i] * p[3] for p in block) / alpha) for i in range(3))
                       + (round(alpha / 4),))
        out.append(row)
    return out


def doubled(pixels):
    return [[p for p in row for _ in range(2)] for row in pixels for _ in range(2)]


def ico(path, images):
    """A Windows icon holding each picture as PNG (Windows Vista and later)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for pixels in images:
        body = png_bytes(pixels)
        size = len(pixels)
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body),
                               offset + len(data))
        data += body
    path.write_bytes(header + entries + data)


def canvas(size):
    return [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]


def fill(pixels, left, top, right, bottom, colour):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            pixels[y][x] = colour


def frame(pixels, left, top, right, bottom, colour):
    for x in range(left, right + 1):
        pixels[top][x] = pixels[bottom][x] = colour
    for y in range(top, bottom + 1):
        pixels[y][left] = pixels[y][right] = colour


def application_icon():
    pixels = canvas(32)
    green, black = (192, 220, 192, 255), (0, 0, 0, 255)
    white, blue = (255, 255, 255, 255), (0, 0, 255, 255)
    fill(pixels, 1, 4, 30, 27, green)
    frame(pixels, 1, 4, 30, 27, black)
    for row in range(3):
        for col in range(4):
            left, top = 3 + col * 7, 6 + row * 7
            fill(pixels, left, top, left + 5, top + 5, white)
            frame(pixels, left, top, left + 5, top + 5, blue)
    return pixels


def open_door():
    pixels = canvas(18)
    frame_colour, dark = (96, 64, 32, 255), (0, 0, 0, 255)
    opening, leaf = (40, 40, 40, 255), (200, 150, 80, 255)
    fill(pixels, 3, 1, 12, 16, frame_colour)
    fill(pixels, 4, 2, 11, 16, opening)
    # The leaf swings out towards the viewer, hinged on the left.
    for x in range(4, 10):
        top, bottom = 2 + (x - 4) // 2, 16 - (x - 4) // 3
        fill(pixels, x, top, x, bottom, leaf)
        pixels[top][x] = pixels[bottom][x] = dark
    fill(pixels, 8, 9, 8, 10, dark)
    # An arrow leading out of the room.
    fill(pixels, 12, 8, 16, 9, (0, 128, 0, 255))
    for d in range(3):
        pixels[8 - d][15 - d] = pixels[9 + d][15 - d] = (0, 128, 0, 255)
    return pixels


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    icon = application_icon()
    png(OUT / "tolvane-32.png", icon)
    ico(OUT / "tolvane.ico", [halved(icon), icon, doubled(icon)])
    png(OUT / "close.png", open_door())
