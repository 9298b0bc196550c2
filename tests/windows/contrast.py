#!/usr/bin/python3
"""Measures in a screenshot of a window the contrast of every caption and
text a screen reader finds shown in it (the tree uia_tree.exe printed), as
the appearance suite measures it in the process: the commonest colour of
the control's caption area is what lies behind the caption, and the colour
that stands out most from it (in 4 pixels at least) is the caption's own.
Prints each ratio; fails when one is below 4.5 : 1 (WCAG 2, AA).

Usage: contrast.py SCREENSHOT.png TREE.txt X Y DPI
       (X, Y: the screenshot's top-left corner on the screen)
"""
import subprocess
import sys
from collections import Counter

from uia_tree import parse

MINIMUM = 4.5
# Where each kind of control draws its caption, as insets (left, top, right,
# bottom) of its rectangle at 96 dpi; None for the height of a strip at the
# top (a frame's title).
CAPTION_AREAS = {
    "Button": (4, 4, 4, 4),
    "CheckBox": (20, 0, 0, 0),  # right of the box
    "Text": (0, 0, 0, 0),
    "Edit": (3, 3, 3, 3),
    "TabItem": (4, 3, 4, 3),
    "Group": (6, 0, 6, None),
}
TITLE_HEIGHT = 14


def read_png(path):
    data = subprocess.run(["pngtopnm", path], check=True, capture_output=True).stdout
    fields, position = [], 0
    while len(fields) < 4:  # P6 (or P5) WIDTH HEIGHT MAXVAL, comments aside
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:]
    if fields[0] == b"P5":  # pnmtopng keeps a picture of greys as greys
        pixels = bytes(channel for grey in pixels for channel in (grey, grey, grey))
    return width, height, pixels


def luminance(rgb):
    def linear(channel):
        s = channel / 255.0
        return s / 12.92 if s <= 0.04045 else ((s + 0.055) / 1.055) ** 2.4
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2])


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def caption_contrast(image, box):
    width, _, pixels = image
    left, top, right, bottom = box
    counts = Counter()
    for y in range(top, bottom):
        row = pixels[3 * (y * width + left):3 * (y * width + right)]
        counts.update(row[i:i + 3] for i in range(0, len(row), 3))
    background = counts.most_common(1)[0][0]
    return max([contrast(colour, background) for colour, count in counts.items() if count >= 4] + [1.0])


def caption_box(kind, rect, origin, scale, size):
    insets = CAPTION_AREAS[kind]
    left, top = rect[0] - origin[0], rect[1] - origin[1]
    right, bottom = left + rect[2], top + rect[3]
    box = [left + round(insets[0] * scale), top + round(insets[1] * scale), right - round(insets[2] * scale),
           top + round(TITLE_HEIGHT * scale) if insets[3] is None else bottom - round(insets[3] * scale)]
    if box[0] < 0 or box[1] < 0 or box[2] > size[0] or box[3] > size[1] or box[0] >= box[2] or box[1] >= box[3]:
        return None
    return box


def main():
    png, tree, x, y, dpi = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    image = read_png(png)
    failed = measured = 0
    for _, kind, name, rect, shown in parse(tree):
        if kind not in CAPTION_AREAS or not name or not shown:
            continue
        box = caption_box(kind, rect, (x, y), dpi / 96, image[:2])
        if box is None:
            continue
        ratio = caption_contrast(image, box)
        measured += 1
        verdict = "ok" if ratio >= MINIMUM else "FAIL"
        failed += verdict == "FAIL"
        print(f"  {verdict}: {kind} \"{name}\": {ratio:.1f} : 1")
    print(f"{png}: {measured - failed} of {measured} captions at {MINIMUM} : 1 or more")
    return 1 if failed or not measured else 0


if __name__ == "__main__":
    sys.exit(main())
