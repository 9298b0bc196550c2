#include "lineactions.h"

#include "linecontrol.h"
#include "linekeybindings.h"

#include <QGuiApplication>

namespace {

using Action = LineKeyBindings::Action;
using Effect = LineActionOutcome::Effect;

LineActionOutcome taken() { return {.effect = Effect::Nothing}; }

LineActionOutcome changed(const StateBeforeChange &before, const ChangeNotice &notice, bool rejected = false)
{
    return {.effect = Effect::Change, .before = before, .notice = notice, .rejected = rejected};
}

// An edit that commits nothing first, told as the user's.
template <typename Edit>
LineActionOutcome edited(LineControl &control, Edit edit)
{
    const StateBeforeChange before = control.stateBeforeChange();
    edit();
    return changed(before, {.edited = true});
}

} // namespace

// A direction key or Complete takes the key and nothing else. Every other
// action commits the input method's preedit text first, even one that does
// nothing on a read-only edit; the arrows move by the direction the line had
// before that commit.
LineActions::Outcome LineActions::take(Action action, QClipboard::Mode pasteMode)
{
    switch (action) {
    case Action::None:
        return {};
    case Action::LeftToRight:
    case Action::RightToLeft:
        m_control.setLayoutDirection(action == Action::LeftToRight ? Qt::LeftToRight : Qt::RightToLeft);
        return {.effect = Effect::Repaint};
    case Action::Complete:
        return taken();
    default:
        break;
    }
    const bool leftToRight = m_control.layoutDirection() == Qt::LeftToRight;
    const bool composing = !m_control.preedit().isEmpty();
    m_control.commitPreedit();
    const Outcome outcome = takeCommitted(action, leftToRight, pasteMode);
    // A preedit text the commit cleared with no event of the input method's
    // still changed what the line shows, even where the action did nothing:
    // it is drawn anew, as `QWidgetLineControl::commitPreedit` redraws it.
    if (composing && outcome.effect == Effect::Nothing)
        return changed(preeditCleared(), {});
    return outcome;
}

// The action, once the preedit text is committed.
LineActions::Outcome LineActions::takeCommitted(Action action, bool leftToRight, QClipboard::Mode pasteMode)
{
    switch (action) {
    case Action::SelectAll:
        return selectAll();
    case Action::Copy:
        copy(QClipboard::Clipboard);
        return taken();
    case Action::MoveToStart:
    case Action::SelectToStart:
    case Action::MoveToEnd:
    case Action::SelectToEnd:
    case Action::MoveToNextChar:
    case Action::MoveToPreviousChar:
    case Action::SelectNextChar:
    case Action::SelectPreviousChar:
    case Action::MoveToNextWord:
    case Action::MoveToPreviousWord:
    case Action::SelectNextWord:
    case Action::SelectPreviousWord:
        return move(action, leftToRight);
    default:
        return m_control.isReadOnly() ? taken() : edit(action, pasteMode);
    }
}

// The line as it stood before the commit cleared its preedit text: the same
// text, caret and selection, a preedit text showing.
StateBeforeChange LineActions::preeditCleared() const
{
    StateBeforeChange before = m_control.stateBeforeChange();
    before.preediting = true;
    return before;
}

// On a right-to-left line the arrow keys move the other way.
LineActions::Outcome LineActions::move(Action action, bool leftToRight)
{
    const StateBeforeChange before = m_control.stateBeforeChange();
    switch (action) {
    case Action::MoveToStart:
    case Action::SelectToStart:
        m_control.moveCursor(0, action == Action::SelectToStart);
        break;
    case Action::MoveToEnd:
    case Action::SelectToEnd:
        m_control.moveCursor(int(m_control.text().size()), action == Action::SelectToEnd);
        break;
    case Action::MoveToNextChar:
    case Action::MoveToPreviousChar:
        if (m_control.hasSelectedText() && !LineKeyBindings::arrowsMoveFromCaret())
            m_control.collapseSelection(action == Action::MoveToNextChar);
        else
            m_control.moveCharacter((action == Action::MoveToNextChar) == leftToRight, false);
        break;
    case Action::SelectNextChar:
    case Action::SelectPreviousChar:
        m_control.moveCharacter((action == Action::SelectNextChar) == leftToRight, true);
        break;
    case Action::MoveToNextWord:
    case Action::MoveToPreviousWord:
    case Action::SelectNextWord:
    case Action::SelectPreviousWord:
    default:
        m_control.moveWord((action == Action::MoveToNextWord || action == Action::SelectNextWord) == leftToRight,
            action == Action::SelectNextWord || action == Action::SelectPreviousWord);
        break;
    }
    return changed(before, ChangeNotice::ofMove(LineKeyBindings::marks(action)));
}

LineActions::Outcome LineActions::edit(Action action, QClipboard::Mode pasteMode)
{
    switch (action) {
    case Action::Undo:
        return undo();
    case Action::Redo:
        return redo();
    case Action::Paste:
        return paste(pasteMode);
    case Action::Cut:
        return cut();
    case Action::Backspace:
        return backspace();
    case Action::Delete:
        return del();
    case Action::DeleteEndOfLine:
        return deleteAndCopy(m_control.cursor(), int(m_control.text().size()) - m_control.cursor());
    case Action::DeleteCompleteLine:
        return deleteAndCopy(0, int(m_control.text().size()));
    case Action::DeleteEndOfWord:
    case Action::DeleteStartOfWord:
        return edited(m_control, [&] { m_control.deleteWord(action == Action::DeleteEndOfWord); });
    case Action::DeleteWordBackward:
        return edited(m_control, [&] { m_control.deleteWordBackwardKey(); });
    default:
        return taken();
    }
}

// As `QWidgetLineControl::processKeyEvent` deletes to the end of the line in
// qtbase 6.4: the characters deleted go to the clipboard.
LineActions::Outcome LineActions::deleteAndCopy(int start, int length)
{
    return edited(m_control, [&] {
        m_control.setSelection(start, length);
        copy(QClipboard::Clipboard);
        m_control.del();
    });
}

LineActions::Outcome LineActions::selectAll()
{
    const StateBeforeChange before = m_control.commitPreeditBeforeChange();
    m_control.selectAll();
    return changed(before, {.selection = ChangeNotice::Selection::Always});
}

void LineActions::copy(QClipboard::Mode mode) const
{
    if (m_control.hasSelectedText())
        QGuiApplication::clipboard()->setText(m_control.selectedText(), mode);
}

LineActions::Outcome LineActions::cut()
{
    if (m_control.isReadOnly() || !m_control.hasSelectedText())
        return taken();
    copy(QClipboard::Clipboard);
    return del();
}

LineActions::Outcome LineActions::paste(QClipboard::Mode mode)
{
    if (m_control.isReadOnly())
        return taken();
    const StateBeforeChange before = m_control.stateBeforeChange();
    QString text = QGuiApplication::clipboard()->text(mode);
    // Room for the keys typed after it, where the text becomes the field's
    // whole text: made now, so that the next key need not copy the text to
    // find room. A text this program offers, which its clipboard holds too,
    // is copied for it.
    text.reserve(text.size() + text.size() / 16 + 64);
    const bool whole = m_control.paste(text);
    return changed(before, {.edited = true}, !whole);
}

LineActions::Outcome LineActions::backspace()
{
    return edited(m_control, [&] { m_control.backspace(); });
}

LineActions::Outcome LineActions::del()
{
    return edited(m_control, [&] { m_control.del(); });
}

LineActions::Outcome LineActions::undo()
{
    if (!m_control.isUndoAvailable())
        return taken();
    const StateBeforeChange before = m_control.commitPreeditBeforeChange();
    m_control.undo();
    // As `QWidgetLineControl::internalUndo` in qtbase 6.4: only the removal
    // of a selection that stood before counts as a change of it, so the
    // selection an undo brings back leaves the caret shown or hidden.
    return changed(before,
        {.edited = true,
            .selection = before.hadSelection() ? ChangeNotice::Selection::IfChanged : ChangeNotice::Selection::Never});
}

LineActions::Outcome LineActions::redo()
{
    if (!m_control.isRedoAvailable())
        return taken();
    const StateBeforeChange before = m_control.commitPreeditBeforeChange();
    m_control.redo();
    return changed(before, {.edited = true});
}
