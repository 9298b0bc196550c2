#!/usr/bin/python3
"""The program as a screen reader meets it, read and driven over AT-SPI.

Checks every control's role, name and key states, drives "Generate Code" and
"Select All" through their actions, presses Tab and Shift+Tab in the output
window with xdotool, and changes each setting through its accessible name to
prove that it lands where it should in the snippet and nowhere else.

Known platform behaviour of Qt 6.4, left as it is: the current page tab is
never marked selected; the page tab list counts its hidden scroll buttons as
children.
Run by on_accessibility_bus.sh, with the program already started.
"""
import subprocess
import sys
import time

import pyatspi

from atspi_session import application, check, finish, wait_until

app = wait_until(application, 20)
if not check(app is not None, "the program is on the accessibility bus as Velmora"):
    sys.exit(1)


# Roles are compared by their constant: at-spi2 renames them between
# releases ("push button" in 2.46 is "button" in 2.56).
def find(role, name):
    return pyatspi.findDescendant(app, lambda node: node is not None and node.getRole() == role and node.name == name)


def node(role, name):
    found = wait_until(lambda: find(role, name))
    if not check(found is not None, f"{role} '{name}' is in the tree"):
        sys.exit(1)
    return found


def has(found, state):
    return found.getState().contains(state)


def act(found, action):
    actions = found.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check(action in names, f"'{found.name}' offers the action {action}")
    actions.doAction(names.index(action))


def text_of(found):
    return found.queryText().getText(0, -1)


# The settings window: every control by role and spoken name.
generate = node(pyatspi.ROLE_PUSH_BUTTON, "Generate Code")
quit_button = node(pyatspi.ROLE_PUSH_BUTTON, "Quit")
check(wait_until(lambda: has(generate, pyatspi.STATE_FOCUSED)), "the focus starts on Generate Code")
# Enter presses only the focused button: Qt marks that one as the default
# while it has the focus, and no other.
check(not has(quit_button, pyatspi.STATE_IS_DEFAULT), "'Quit', without the focus, is not a default button")
node(pyatspi.ROLE_IMAGE, "Velmora pop-up window code")
first_page = node(pyatspi.ROLE_FILLER, "Settings 1")
check(first_page.description == "popUp Checkbox Settings (Check the box for yes)",
      "the first page is described by its frame's caption")
node(pyatspi.ROLE_FILLER, "Settings 2")

CHECK_BOXES = ["Toolbar", "Location Bar", "Scrollbars", "Resizeable", "Menu Bar", "Status Bar",
               "Center the Window", "Open popup on Load"]
for name in CHECK_BOXES:
    box = node(pyatspi.ROLE_CHECK_BOX, name)
    check(not has(box, pyatspi.STATE_CHECKED), f"'{name}' is clear")

# Each edit's name, and its label's visible caption.
EDITS = {"File to Open": "File to Open >>", "Function Name": "Function Name >>",
         "popUp Width in Pixels": "popUp  Width in Pixels >>", "popUp Height in Pixels": "popUp Height in Pixels >>"}
for name, caption in EDITS.items():
    edit = node(pyatspi.ROLE_TEXT, name)
    labels = [relation.getTarget(0) for relation in edit.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    # A screen reader speaks the label's name: the caption without its arrows.
    check((name, pyatspi.ROLE_LABEL) in [(label.name, label.getRole()) for label in labels],
          f"'{name}' is labelled by '{caption}', named '{name}'")
    check(has(edit, pyatspi.STATE_EDITABLE), f"'{name}' is editable")

default_address = text_of(node(pyatspi.ROLE_TEXT, "File to Open"))

# "Generate Code", then the output window.
act(generate, "Press")
memo = node(pyatspi.ROLE_TEXT, "Generated code")
select_all = node(pyatspi.ROLE_PUSH_BUTTON, "Select All")
copy = node(pyatspi.ROLE_PUSH_BUTTON, "Copy")
node(pyatspi.ROLE_PUSH_BUTTON, "Close")
snippet = wait_until(lambda: text_of(memo))
check(snippet.endswith(f"<BODY onUnload=\"popUp('{default_address}')\">") and snippet.count("\n") == 11,
      "the output window holds the twelve lines of the snippet")

# Every Text-interface query on every text control, at the start, next to
# it, before the end and at the end, comes back at once with a piece of the
# text; the word at the end of an edit once hung the program.
pyatspi.setTimeout(3000, 15000)
BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
              pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]
GRANULARITIES = [pyatspi.TEXT_GRANULARITY_CHAR, pyatspi.TEXT_GRANULARITY_WORD, pyatspi.TEXT_GRANULARITY_SENTENCE,
                 pyatspi.TEXT_GRANULARITY_LINE, pyatspi.TEXT_GRANULARITY_PARAGRAPH]


def answers_inside(whole, query, may_refuse=False, may_be_none=False):
    started = time.monotonic()
    try:
        piece, start, end = query()
    except Exception as error:  # no answer in time, or a refusal
        refused_at_once = may_refuse and time.monotonic() - started < 1 and "did not receive a reply" not in str(error)
        return None if refused_at_once else f"no answer: {error}"
    # Where no piece exists (before the first one, after the last), Qt
    # 6.11's text area says so as AT-SPI allows, with an empty text, at -1..-1.
    if may_be_none and (piece, start, end) == ("", -1, -1):
        return None
    if not (0 <= start <= end <= len(whole) and piece == whole[start:end]):
        return f"{piece!r} at {start}-{end}"
    return None


def piece_at(text, offset, boundary):
    try:
        return text.getTextAtOffset(offset, boundary)[1:]
    except Exception:  # reported by the query itself
        return (-1, -1)


for control in [node(pyatspi.ROLE_TEXT, name) for name in EDITS] + [memo]:
    text = control.queryText()
    whole = text_of(control)
    length = text.characterCount
    wrong = []
    for offset in sorted({0, 1, length - 1, length} - {-1}):
        for boundary in BOUNDARIES:
            start, end = piece_at(text, offset, boundary)
            for query, may_be_none in ((text.getTextBeforeOffset, start == 0), (text.getTextAtOffset, False),
                                       (text.getTextAfterOffset, end == length)):
                problem = answers_inside(whole, lambda: query(offset, boundary), may_be_none=may_be_none)
                if problem:
                    wrong.append(f"{query.__name__}({offset}, {boundary}): {problem}")
        for granularity in GRANULARITIES:
            # Qt 6.4 does not offer GetStringAtOffset and says so at once;
            # readers then ask GetTextAtOffset, checked above.
            problem = answers_inside(whole, lambda: text.getStringAtOffset(offset, granularity), True)
            if problem:
                wrong.append(f"getStringAtOffset({offset}, {granularity}): {problem}")
    check(not wrong, f"'{control.name}' answers every text query at every offset" + "".join(
        "\n    " + line for line in wrong[:8]))

# A keyboard user goes from the selected text to "Copy" and back: the focus
# moves, the text stays.
act(select_all, "Press")
check(wait_until(lambda: has(memo, pyatspi.STATE_FOCUSED)), "Select All leaves the focus in the text area")
check(wait_until(lambda: memo.queryText().getNSelections() == 1), "Select All selects the text")
for keys, target in (("Tab", select_all), ("Tab", copy), ("shift+Tab", select_all), ("shift+Tab", memo)):
    subprocess.run(["xdotool", "key", keys], check=True)
    check(wait_until(lambda: has(target, pyatspi.STATE_FOCUSED), 3), f"{keys} moves the focus to '{target.name}'")
    check(text_of(memo) == snippet, f"{keys} leaves the snippet unchanged")

# Each setting, changed alone through its accessible name, changes the
# snippet where it lands and nowhere else: the row's text replaced.
CENTRED = ("height=300')\")\nwidth=(screen.width/2)-300\nheight=(screen.height/2)-150\n"
           "so.window.moveTo(width,height)\n}")
CASES = [
    ("Toolbar", None, "toolbar=0", "toolbar=1"),
    ("Location Bar", None, "location=0", "location=1"),
    ("Scrollbars", None, "scrollbars=0", "scrollbars=1"),
    ("Resizeable", None, "resizable=0", "resizable=1"),
    ("Menu Bar", None, "menubar=0", "menubar=1"),
    ("Status Bar", None, "status=0", "status=1"),
    ("Center the Window", None, "height=300')\")\n}", CENTRED),
    ("Open popup on Load", None, "onUnload=", "onLoad="),
    ("File to Open", "http://elsewhere.test/b.html", default_address, "http://elsewhere.test/b.html"),
    ("Function Name", "openIt", "popUp(", "openIt("),
    ("popUp Width in Pixels", "640", "width=600", "width=640"),
    ("popUp Height in Pixels", "480", "height=300", "height=480"),
]


def generated_as(expected):
    act(generate, "Press")
    return wait_until(lambda: text_of(memo) == expected, 5)


def set_control(name, value):
    """Sets a check box or an edit; returns what puts it back."""
    if value is None:
        box = find(pyatspi.ROLE_CHECK_BOX, name)
        act(box, "Toggle")
        wait_until(lambda: has(box, pyatspi.STATE_CHECKED), 3)
        return lambda: act(box, "Toggle")
    edit = find(pyatspi.ROLE_TEXT, name)
    before = text_of(edit)
    edit.queryEditableText().setTextContents(value)
    wait_until(lambda: text_of(edit) == value, 3)
    return lambda: edit.queryEditableText().setTextContents(before)


for name, value, before, after in CASES:
    check(before in snippet, f"the default snippet holds {before!r}")
    restore = set_control(name, value)
    check(generated_as(snippet.replace(before, after)), f"'{name}' changes only {before!r} to {after!r}")
    restore()
    check(generated_as(snippet), f"'{name}' put back gives the default snippet again")

finish()
