#pragma once

#include <QKeySequence>

#include <span>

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

// Whether the key goes to the edit before the window's shortcuts.
enum class Override { Never, Always, WhenEditable };

// Which modifiers a binding by key asks for.
enum class Modifiers {
    Any,
    // None, Shift or the keypad's alone.
    Plain,
    WithControl,
    WithoutControl,
};

struct Binding {
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    // With no standard key: the key, or with Qt::Key_unknown any key below
    // Qt::Key_Escape (one that types).
    Qt::Key key = Qt::Key_unknown;
    Modifiers modifiers = Modifiers::Any;
    Action action = Action::None;
    Override override = Override::Never;
};

// In the order the edit tries them: the first that matches takes the key.
std::span<const Binding> table();

bool matches(const Binding &binding, const QKeyEvent *event);
Action actionFor(const QKeyEvent *event);
bool overridesShortcuts(const QKeyEvent *event, bool readOnly);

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
