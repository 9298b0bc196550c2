#!/usr/bin/python3
"""Checks the UI Automation tree that uia_tree.exe printed for one view of a
window: every control a screen reader must find there is in it, with the
Linux accessibility tests' name (tests/ui/accessibility.py), the control type
Qt's UI Automation gives its role, and a rectangle inside the window.

Usage: uia_tree.py VIEW TREE.txt   (VIEW: settings, settings-page2, output)
"""
import sys

CHECK_BOXES = ["Toolbar", "Location Bar", "Scrollbars", "Resizeable", "Menu Bar", "Status Bar",
               "Center the Window", "Open popup on Load"]
EDITS = ["File to Open", "Function Name", "popUp Width in Pixels", "popUp Height in Pixels"]
SETTINGS = [("Window", "Velmora"), ("Image", "Velmora pop-up window code"), ("Button", "Generate Code"),
            ("Button", "Quit"), ("TabItem", "Settings 1"), ("TabItem", "Settings 2")]
# What each view shows: the settings window with either page, the output window.
EXPECTED = {
    "settings": SETTINGS + [("Group", "Settings 1"), ("Group", "popUp Checkbox Settings (Check the box for yes)")]
    + [("CheckBox", name) for name in CHECK_BOXES],
    "settings-page2": SETTINGS + [("Group", "Settings 2"), ("Group", "popUp File Settings")]
    + [("Text", name) for name in EDITS]
    + [("Edit", name) for name in EDITS],
    "output": [("Window", "Cut and Paste window"), ("Edit", "Generated code"), ("Button", "Select All"),
               ("Button", "Copy"), ("Button", "Close")],
}


def parse(path):
    """The elements as (depth, type, name, (left, top, width, height), shown)."""
    elements = []
    with open(path, encoding="utf-8") as tree:
        for line in tree:
            depth, kind, name, rect, state = line.rstrip("\n").split("\t")
            elements.append((int(depth), kind, name, tuple(int(v) for v in rect.split(",")), state == "shown"))
    return elements


def inside(rect, outer):
    left, top, width, height = rect
    return (width > 0 and height > 0 and left >= outer[0] and top >= outer[1]
            and left + width <= outer[0] + outer[2] and top + height <= outer[1] + outer[3])


def main():
    view, path = sys.argv[1], sys.argv[2]
    elements = parse(path)
    if not elements:
        print(f"FAIL: {view}: the tree is empty")
        return 1
    window = elements[0][3]
    failed = 0
    for kind, name in EXPECTED[view]:
        found = [e for e in elements if e[1] == kind and e[2] == name]
        if not found:
            others = sorted({e[1] for e in elements if e[2] == name})
            print(f"FAIL: {view}: no {kind} \"{name}\"" + (f" (found as {', '.join(others)})" if others else ""))
            failed += 1
        elif not any(e[4] and (e[0] == 0 or inside(e[3], window)) for e in found):
            print(f"FAIL: {view}: {kind} \"{name}\" is not shown inside the window: {found[0][3]}")
            failed += 1
    print(f"{view}: {len(EXPECTED[view]) - failed} of {len(EXPECTED[view])} controls found by name and type, "
          f"{len(elements)} elements in the tree")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
