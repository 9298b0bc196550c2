#pragma once

class QKeyEvent;

// The keys of a single-line edit as one table: each binding is a standard key
// of the platform or a key, the action it takes, and whether it goes to the
// edit before any shortcut of the window; as `QWidgetLineControl`'s
// `processKeyEvent` and `processShortcutOverrideEvent` bind them in
// qtbase 6.4. A key that matches no action types its text, if any.
namespace LineKeyBindings {

enum class Action : int {
    None,
    Undo,
    Redo,
    SelectAll,
    Copy,
    Paste,
    Cut,
    DeleteEndOfLine,
    MoveToStart,
    MoveToEnd,
    SelectToStart,
    SelectToEnd,
    MoveToNextChar,
    SelectNextChar,
    MoveToPreviousChar,
    SelectPreviousChar,
    MoveToNextWord,
    MoveToPreviousWord,
    SelectNextWord,
    SelectPreviousWord,
    Delete,
    DeleteEndOfWord,
    DeleteStartOfWord,
    DeleteCompleteLine,
    DeleteWordBackward,
    Backspace,
    LeftToRight,
    RightToLeft,
    // Taken and nothing done, as Ctrl+Up and Ctrl+Down are taken for a
    // completer the field has not.
    Complete,
};

// The action of the first binding that matches the key; None where none
// does.
Action actionFor(const QKeyEvent *event);
// Whether the key goes to the edit before the window's shortcuts.
bool overridesShortcuts(const QKeyEvent *event, bool readOnly);

// Whether a key that takes no action types its text: printable, a format
// character, or a character of a private use area; a Ctrl chord types
// nothing. As `QWidgetLineControl::isAcceptableInput` in qtbase 6.4 (through
// `QInputControl`).
bool typesText(const QKeyEvent *event);

// Whether the key is Ctrl+Shift+Insert, whose Paste reads X11's primary
// selection rather than the clipboard.
bool pastesSelection(const QKeyEvent *event);

// Whether the action moves the caret and marks from its anchor (Select All
// marks the whole text from its start, as `QWidgetLineControl::selectAll`).
bool marks(Action action);

// Whether the platform binds keys as Windows does, where Left and Right over
// a selection move on from the caret rather than to the selection's end, as
// `QWidgetLineControl::processKeyEvent` does for Qt's Windows keyboard
// scheme. Qt names the scheme only in its private platform theme; Redo on
// Ctrl+Y is bound in that scheme alone.
bool arrowsMoveFromCaret();

} // namespace LineKeyBindings
