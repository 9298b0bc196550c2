#!/usr/bin/python3
"""The program as a blind user meets it: Orca speaking, the keyboard driven
with xdotool, what Orca says compared with a table, step by step.

Run by on_accessibility_bus.sh --screen-reader, which starts Orca, then the
program, and passes Orca's debug log as ORCA_LOG.

Orca's releases word the same things differently (Orca 43 on Debian 12 says
"Quit push button." and echoes "tab " with a blank, Orca 48 on Debian 13
"Quit button." and "tab"; the newer one speaks the focused page tab where
the older one speaks the tab list, and may leave out what the older one says
of a selection as it changes). Each step therefore lists what Orca must say,
in that order, compared after wording is made alike (no final period, a
button is a button, the tab list is named by its tab); the key echo is left
out, and nothing Orca says may hold the captions' arrows or an unnamed
layered pane.
"""
import os
import re
import subprocess
import time

import pyatspi

from atspi_session import application, check, finish

# Each utterance is quoted, then followed by its voice's settings.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(\{[^{}]*\})?\s*$")

KEY_ECHO = {"tab", "space", "return", "left control", "left shift", "end", "left", "right"}


def alike(text):
    text = text.strip().removesuffix(".")
    return text.replace("push button", "button").replace("page tab list", "page tab")


def utterances():
    with open(os.environ["ORCA_LOG"], errors="replace") as log:
        spoken = [alike(match.group(1)) for match in map(UTTERANCE.search, log) if match]
    return [text for text in spoken if text not in KEY_ECHO]


def in_order(required, said):
    """Whether said holds every required utterance, in the same order."""
    rest = iter(said)
    return all(any(text == wanted for text in rest) for wanted in required)


def settled(seconds=8.0, quiet=0.6):
    """What Orca has said once it has been quiet for a while."""
    deadline = time.monotonic() + seconds
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        now = utterances()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            break
        time.sleep(0.1)
    return last


def answers(name):
    """The program still answers: the edit's text comes back over AT-SPI."""
    app = application()
    edit = app and pyatspi.findDescendant(app, lambda node: node is not None and node.name == name
                                          and node.getRole() == pyatspi.ROLE_TEXT)
    return edit is not None and edit.queryText().characterCount >= 0


def said_after(before, required, seconds=15.0):
    """What Orca says from utterance number before on: once it has said all
    that is required (or the time is up), and then been quiet a while, so
    that a slow Orca's words land in the step that caused them."""
    deadline = time.monotonic() + seconds
    while not in_order(required, utterances()[before:]) and time.monotonic() < deadline:
        time.sleep(0.1)
    return settled()[before:]


def press(keys):
    """Presses each key of keys in turn; a chord such as ctrl+Left holds its
    modifier a moment before and after, so that a busy Orca, which follows
    the modifiers from its own key events, sees it down."""
    for chord in keys.split():
        *modifiers, key = chord.split("+")
        for modifier in modifiers:
            subprocess.run(["xdotool", "keydown", modifier], check=True)
        if modifiers:
            time.sleep(0.2)
        subprocess.run(["xdotool", "key", key], check=True)
        if modifiers:
            time.sleep(0.2)
        for modifier in reversed(modifiers):
            subprocess.run(["xdotool", "keyup", modifier], check=True)


def step(keys, expected):
    before = len(settled())
    press(keys)
    required = [alike(text) for text in expected]
    said = said_after(before, required)
    noise = [text for text in said if ">>" in text or text == "layered pane"]
    holds = in_order(required, said) and not noise
    check(holds, f"{keys}: Orca says {said!r}" + ("" if holds else f", not {required!r} in that order"))


ADDRESS = "http://www.example.com/popup.html"


def entering_edit(name, value, group=None):
    """An edit entered with Tab: its name, then its whole text, selected."""
    return ([f"{group} panel."] if group else []) + [f"{name} text.", f"{value} selected."]


def word_navigation(last_word):
    return [("End", ["Text unselected."]), ("ctrl+Left", [last_word]), ("ctrl+Right", [last_word])]


CHECK_BOX_PAGE = "popUp Checkbox Settings (Check the box for yes)"
CHECK_BOXES = ["Location Bar", "Scrollbars", "Resizeable", "Menu Bar", "Status Bar", "Center the Window",
               "Open popup on Load"]
STEPS = [
    ("Tab", ["Quit push button."]),
    ("Tab", ["Settings 1 page tab list."]),
    ("Tab", [f"{CHECK_BOX_PAGE} panel.", "Toolbar check box not checked."]),
    ("space", ["checked"]),
    ("space", ["not checked"]),
    *[("Tab", [f"{name} check box not checked."]) for name in CHECK_BOXES],
    ("Tab", ["Generate Code push button."]),
    ("Tab", ["Quit push button."]),
    ("Tab", ["Settings 1 page tab list."]),
    ("Right", ["Settings 2 page tab."]),
    ("Left", ["Settings 1 page tab."]),
    ("Right", ["Settings 2 page tab."]),
    ("Tab", entering_edit("File to Open", ADDRESS, "popUp File Settings")),
    *word_navigation("html"),
    ("Tab", entering_edit("popUp Height in Pixels", "300")),
    *word_navigation("300"),
    ("Tab", entering_edit("popUp Width in Pixels", "600")),
    *word_navigation("600"),
    ("Tab", entering_edit("Function Name", "popUp")),
    *word_navigation("popUp"),
    ("ctrl+Tab", [f"{CHECK_BOX_PAGE} panel.", "Open popup on Load check box not checked."]),
    ("ctrl+Tab", ["popUp File Settings panel.", "Function Name text.", "popUp."]),
    ("Tab", ["Generate Code push button."]),
    ("Return", ["Cut and Paste window.", "Generated code text.", f"<BODY onUnload=\"popUp('{ADDRESS}')\">"]),
    ("Tab", ["Select All push button."]),
    ("Tab", ["Copy push button."]),
    ("Tab", ["Close push button."]),
]

started = said_after(0, ["Velmora", "Generate Code button"], 30.0)
check(in_order(["Velmora", "Generate Code button"], started), f"at start Orca says {started!r}")
for keys, expected in STEPS:
    step(keys, expected)
    if keys in ("ctrl+Left", "ctrl+Right"):
        check(answers("File to Open"), f"{keys}: the program still answers")

finish()
