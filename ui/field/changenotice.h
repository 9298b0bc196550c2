#pragma once

// What the edit tells of a change of its line: the line as it stood before
// the change, to tell what moved, and how the change is told.

// The line before a change: the text's revision, the caret, the other end of
// the selection and whether a preedit text showed; what the signals that
// tell of the change compare with, as `QWidgetLineControl::finishChange`
// compares with its state before in qtbase 6.4.
struct StateBeforeChange {
    unsigned revision;
    int cursor, anchor;
    bool preediting;

    bool hadSelection() const { return cursor != anchor; }
};

// How the edit tells of a change.
struct ChangeNotice {
    // When a change of the selection is told.
    enum class Selection {
        // Where it changed.
        IfChanged,
        // Even where it stays, as after a move that marks, as
        // `QWidgetLineControl::moveCursor` tells it in qtbase 6.4.
        Always,
        // Not at all, as where an undo brings back a selection that was not
        // there before it.
        Never,
    };

    // Whether the user's editing made the change: it is told as an edit, and
    // the editing is told finished when the focus goes.
    bool edited = false;
    Selection selection = Selection::IfChanged;

    // A move of the caret, one that marks or one that does not.
    static ChangeNotice ofMove(bool marks) { return {.selection = marks ? Selection::Always : Selection::IfChanged}; }
};
