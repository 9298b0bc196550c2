#!/usr/bin/python3
"""Whether two screenshots of a window show the same thing: the same size and
the same pixels, but for those a blinking caret may cover (inside one box of
3 by 20 pixels at 96 dpi).

Usage: same_look.py A.png B.png DPI
"""
import sys

from contrast import read_png


def main():
    (aw, ah, a), (bw, bh, b) = read_png(sys.argv[1]), read_png(sys.argv[2])
    scale = int(sys.argv[3]) / 96
    if (aw, ah) != (bw, bh):
        print(f"{sys.argv[1]}: {aw}x{ah}, {sys.argv[2]}: {bw}x{bh}")
        return 1
    if a == b:
        return 0
    differing = [(i // 3 % aw, i // 3 // aw) for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    xs, ys = [x for x, _ in differing], [y for _, y in differing]
    if max(xs) - min(xs) < 3 * scale and max(ys) - min(ys) < 20 * scale:
        return 0
    print(f"{sys.argv[1]}: {len(differing)} pixels differ, in {min(xs)},{min(ys)} to {max(xs)},{max(ys)}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
