/*
 * Looks a key event up in one ordered table of bindings to answer two separate questions: which
 * action the key takes, and whether the edit claims it ahead of the window's shortcuts. Rows are
 * built by `standard` or `byKey` and tested by `matches`, so both searches agree on what a row
 * means. They read the rows differently: the action search stops at the first matching row that
 * has an action, while the override search may go on to later rows. The remaining functions do
 * without the table, and nothing here keeps state between calls.
 */
#include "linekeybindings.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <array>

namespace LineKeyBindings {

namespace {

using Key = QKeySequence::StandardKey;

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

// A row is matched either by `standard` or by `key` with `modifiers`; where `standard` is set, the
// other two are not looked at.
struct Binding {
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    // With no standard key: the key, or with Qt::Key_unknown any key below
    // Qt::Key_Escape (one that types).
    Qt::Key key = Qt::Key_unknown;
    Modifiers modifiers = Modifiers::Any;
    Action action = Action::None;
    Override override = Override::Never;
};

constexpr Binding standard(Key key, Action action, Override override = Override::Never)
{
    return {key, Qt::Key_unknown, Modifiers::Any, action, override};
}

// Leaves the standard key unknown, which is what sends `matches` on to compare the key and its
// modifiers.
constexpr Binding byKey(Qt::Key key, Modifiers modifiers, Action action, Override override = Override::Never)
{
    return {Key::UnknownKey, key, modifiers, action, override};
}

// In the order the edit tries them, the first that matches taking the key:
// the actions as `QWidgetLineControl::processKeyEvent` tries them in
// qtbase 6.4, then the keys that only go before the window's shortcuts, as
// `QWidgetLineControl::processShortcutOverrideEvent` lists them.
constexpr std::array bindings{
    standard(Key::Undo, Action::Undo, Override::WhenEditable),
    standard(Key::Redo, Action::Redo, Override::WhenEditable),
    standard(Key::SelectAll, Action::SelectAll, Override::Always),
    standard(Key::Copy, Action::Copy, Override::Always),
    standard(Key::Paste, Action::Paste, Override::WhenEditable),
    standard(Key::Cut, Action::Cut, Override::WhenEditable),
    standard(Key::DeleteEndOfLine, Action::DeleteEndOfLine),
    standard(Key::MoveToStartOfLine, Action::MoveToStart, Override::Always),
    standard(Key::MoveToStartOfBlock, Action::MoveToStart),
    standard(Key::MoveToEndOfLine, Action::MoveToEnd, Override::Always),
    standard(Key::MoveToEndOfBlock, Action::MoveToEnd),
    standard(Key::SelectStartOfLine, Action::SelectToStart, Override::Always),
    standard(Key::SelectStartOfBlock, Action::SelectToStart, Override::Always),
    standard(Key::SelectEndOfLine, Action::SelectToEnd, Override::Always),
    standard(Key::SelectEndOfBlock, Action::SelectToEnd, Override::Always),
    standard(Key::MoveToNextChar, Action::MoveToNextChar),
    standard(Key::SelectNextChar, Action::SelectNextChar),
    standard(Key::MoveToPreviousChar, Action::MoveToPreviousChar),
    standard(Key::SelectPreviousChar, Action::SelectPreviousChar),
    standard(Key::MoveToNextWord, Action::MoveToNextWord, Override::Always),
    standard(Key::MoveToPreviousWord, Action::MoveToPreviousWord, Override::Always),
    standard(Key::SelectNextWord, Action::SelectNextWord, Override::Always),
    standard(Key::SelectPreviousWord, Action::SelectPreviousWord, Override::Always),
    standard(Key::Delete, Action::Delete),
    standard(Key::DeleteEndOfWord, Action::DeleteEndOfWord),
    standard(Key::DeleteStartOfWord, Action::DeleteStartOfWord),
    standard(Key::DeleteCompleteLine, Action::DeleteCompleteLine, Override::WhenEditable),
    byKey(Qt::Key_Backspace, Modifiers::WithControl, Action::DeleteWordBackward),
    // `QWidgetLineControl::processKeyEvent` hands Ctrl+Up and Ctrl+Down (with
    // any other modifier) to its completer, and so takes them.
    byKey(Qt::Key_Up, Modifiers::WithControl, Action::Complete),
    byKey(Qt::Key_Down, Modifiers::WithControl, Action::Complete),
    byKey(Qt::Key_Backspace, Modifiers::WithoutControl, Action::Backspace),
    byKey(Qt::Key_Direction_L, Modifiers::Any, Action::LeftToRight),
    byKey(Qt::Key_Direction_R, Modifiers::Any, Action::RightToLeft),
    standard(Key::MoveToStartOfDocument, Action::None, Override::Always),
    standard(Key::MoveToEndOfDocument, Action::None, Override::Always),
    standard(Key::SelectStartOfDocument, Action::None, Override::Always),
    standard(Key::SelectEndOfDocument, Action::None, Override::Always),
    byKey(Qt::Key_unknown, Modifiers::Plain, Action::None, Override::WhenEditable),
    byKey(Qt::Key_Delete, Modifiers::Plain, Action::None, Override::WhenEditable),
    byKey(Qt::Key_Backspace, Modifiers::Plain, Action::None, Override::WhenEditable),
    byKey(Qt::Key_Home, Modifiers::Plain, Action::None, Override::Always),
    byKey(Qt::Key_End, Modifiers::Plain, Action::None, Override::Always),
    byKey(Qt::Key_Left, Modifiers::Plain, Action::None, Override::Always),
    byKey(Qt::Key_Right, Modifiers::Plain, Action::None, Override::Always),
};

// Plain compares the whole set of modifiers, so Shift together with the keypad's modifier is not
// plain. The two Control cases test one bit, so Ctrl+Shift+Backspace satisfies WithControl.
bool modifiersMatch(Modifiers wanted, Qt::KeyboardModifiers modifiers)
{
    switch (wanted) {
    case Modifiers::Any:
        return true;
    case Modifiers::Plain:
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::KeypadModifier;
    case Modifiers::WithControl:
        return modifiers & Qt::ControlModifier;
    case Modifiers::WithoutControl:
        return !(modifiers & Qt::ControlModifier);
    }
    return false;
}

// A modifier pressed alone is bound to nothing; it is told apart at once,
// as a bare Shift or Ctrl comes often.
bool isBareModifier(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

bool matches(const Binding &binding, const QKeyEvent *event)
{
    if (binding.standard != Key::UnknownKey)
        return event->matches(binding.standard);
    if (!modifiersMatch(binding.modifiers, event->modifiers()))
        return false;
    // Qt numbers typing keys by their character, below Qt::Key_Escape (0x01000000): Qt::Key_A,
    // 0x41, passes here, while Qt::Key_Left does not.
    if (binding.key == Qt::Key_unknown)
        return event->key() < Qt::Key_Escape;
    return event->key() == binding.key;
}

} // namespace

Action actionFor(const QKeyEvent *event)
{
    if (isBareModifier(event))
        return Action::None;
    // Rows without an action are passed over rather than ending the search, so a row that exists
    // only for the override question can't hide an action. Order decides between the others: a
    // standard key listed earlier wins over the Backspace rows further down.
    for (const Binding &binding : bindings)
        if (binding.action != Action::None && matches(binding, event))
            return binding.action;
    return Action::None;
}

// A key that any binding lets through always goes before the shortcuts; one
// that a binding lets through only while editable, then.
bool overridesShortcuts(const QKeyEvent *event, bool readOnly)
{
    if (isBareModifier(event))
        return false;
    // A WhenEditable match is only remembered, as a later row may still answer Always. Plain
    // Delete shows why the search goes on past a row that says Never: the standard Delete row
    // does, but the later row for Qt::Key_Delete says WhenEditable, so the result is true in an
    // editable line and false in a read-only one.
    bool whenEditable = false;
    for (const Binding &binding : bindings) {
        if (binding.override == Override::Never || !matches(binding, event))
            continue;
        if (binding.override == Override::Always)
            return true;
        whenEditable = true;
    }
    return whenEditable && !readOnly;
}

bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Tested before the modifiers, so a format character such as the zero width joiner is typed
    // even by a chord with Ctrl.
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Only Ctrl alone or with Shift is turned away. Ctrl+Alt goes on to the tests below, as
    // Windows reports AltGr that way and AltGr types characters.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // A character beyond the 16-bit range comes as two code units, and the first is not printable
    // by itself. U+1F600 arrives as D83D DE00 and is taken by the surrogate test.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
        (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

bool pastesSelection(const QKeyEvent *event)
{
    // The modifiers must be exactly these two: with the keypad's modifier added, the comparison
    // fails.
    return event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

// An action not listed here, edits and plain moves among them, gives false, so a new selecting
// action has to be added to the list.
bool marks(Action action)
{
    switch (action) {
    case Action::SelectAll:
    case Action::SelectToStart:
    case Action::SelectToEnd:
    case Action::SelectNextChar:
    case Action::SelectPreviousChar:
    case Action::SelectNextWord:
    case Action::SelectPreviousWord:
        return true;
    default:
        return false;
    }
}

bool arrowsMoveFromCaret()
{
    return QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
}

} // namespace LineKeyBindings
