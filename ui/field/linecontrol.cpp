#include "linecontrol.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <algorithm>

LineControl::LineControl()
    : m_direction(foundDirection())
{
    m_layout.setDirection(m_direction);
}

// ---- properties

// A text set whole ends the history and leaves the caret at its end, as
// `QWidgetLineControl::internalSetText` does in qtbase 6.4.
void LineControl::setText(const QString &text)
{
    commitPreedit();
    const QString old = m_text;
    m_history.clear();
    setModified(false);
    m_text = text.left(m_maxLength);
    m_layout.reset();
    m_cursor = m_anchor = int(m_text.size());
    if (m_text == old)
        return;
    ++m_revision;
    if (m_listener)
        m_listener({0, old, m_text, true});
    updateDirection();
}

// A maximum length sets the text again, cut to it, as
// `QWidgetLineControl::setMaxLength` does in qtbase 6.4: that ends the
// history and leaves the caret at the end.
void LineControl::setMaxLength(int length)
{
    m_maxLength = std::max(0, length);
    setText(m_text);
}

// As `QWidgetLineControl::setModified` in qtbase 6.4: modified stays so
// whatever is undone; unmodified holds until the history moves on.
void LineControl::setModified(bool modified)
{
    m_modified = modified;
    m_unmodifiedState = m_history.state();
}

Qt::LayoutDirection LineControl::foundDirection() const
{
    if (m_chosenDirection != Qt::LayoutDirectionAuto)
        return m_chosenDirection;
    if (m_text.isEmpty())
        return QGuiApplication::layoutDirection();
    return m_text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// The widget's own direction stays, as `QWidgetLineControl::setLayoutDirection`
// leaves `QLineEdit`'s in qtbase 6.4; a text in one piece is laid out in the
// chosen direction.
void LineControl::setLayoutDirection(Qt::LayoutDirection direction)
{
    m_chosenDirection = direction;
    m_direction = foundDirection();
    m_layout.setDirection(m_direction);
    m_layout.setChosenDirection(direction);
}

// Once per edit, however many changes it made, as
// `QWidgetLineControl::finishChange` lays its text out again in qtbase 6.4:
// a long line turned to the other direction is cut anew.
void LineControl::updateDirection()
{
    if (m_directionRevision == m_revision)
        return;
    m_directionRevision = m_revision;
    m_direction = foundDirection();
    m_layout.setDirection(m_direction);
}

QString LineControl::selectedText() const { return m_text.mid(selectionStart(), selectionLength()); }

int LineControl::selectionStart() const { return hasSelectedText() ? std::min(m_cursor, m_anchor) : -1; }

int LineControl::selectionEnd() const { return hasSelectedText() ? std::max(m_cursor, m_anchor) : -1; }

int LineControl::selectionLength() const { return std::abs(m_cursor - m_anchor); }

// ---- caret and selection

// Any move of the caret ends the undo step, as in
// `QWidgetLineControl::moveCursor` in qtbase 6.4.
void LineControl::moveCursor(int position, bool mark)
{
    commitPreedit();
    if (position != m_cursor)
        m_history.separate();
    m_cursor = position;
    if (!mark)
        m_anchor = position;
}

void LineControl::setCursorPosition(int position)
{
    if (position <= m_text.size())
        moveCursor(std::max(0, position), false);
}

// As `QWidgetLineControl::setSelection` in qtbase 6.4: a start outside the
// text is ignored, a length beyond it is cut at its end.
void LineControl::setSelection(int start, int length)
{
    commitPreedit();
    if (start < 0 || start > m_text.size())
        return;
    if (length > 0) {
        m_anchor = start;
        m_cursor = int(std::min<qsizetype>(qsizetype(start) + length, m_text.size()));
    } else if (length < 0) {
        m_anchor = start;
        m_cursor = std::max(start + length, 0);
    } else {
        m_cursor = m_anchor = start;
    }
}

// Select All ends the undo step, as the caret's move it is made of does in
// `QWidgetLineControl::selectAll` in qtbase 6.4.
void LineControl::selectAll()
{
    commitPreedit();
    if (!m_text.isEmpty())
        m_history.separate();
    m_anchor = 0;
    m_cursor = int(m_text.size());
}

// By one character in logical order, as `QWidgetLineControl::cursorForward`
// does in qtbase 6.4 through its layout.
void LineControl::moveCharacter(bool forward, bool mark)
{
    moveCursor(forward ? m_layout.nextCursorPosition(m_cursor) : m_layout.previousCursorPosition(m_cursor), mark);
}

// By words through the layout, as `QWidgetLineControl::cursorWordForward`
// and `cursorWordBackward` do in qtbase 6.4.
void LineControl::moveWord(bool forward, bool mark)
{
    const int target = forward ? m_layout.nextCursorPosition(m_cursor, QTextLayout::SkipWords)
                               : m_layout.previousCursorPosition(m_cursor, QTextLayout::SkipWords);
    moveCursor(target, mark);
}

// Left or Right over a selection leaves the caret at its start or end.
void LineControl::collapseSelection(bool toEnd) { moveCursor(toEnd ? selectionEnd() : selectionStart(), false); }

// As `QWidgetLineControl::selectWordAtPos` in qtbase 6.4: the word and not
// the blanks after it.
void LineControl::selectWordAt(int position)
{
    const int next = std::min(position + 1, int(m_text.size()));
    const int start = m_layout.previousCursorPosition(next, QTextLayout::SkipWords);
    moveCursor(start, false);
    int end = m_layout.nextCursorPosition(start, QTextLayout::SkipWords);
    while (end > position && m_text.at(end - 1).isSpace())
        --end;
    moveCursor(end, true);
}

// ---- editing

bool LineControl::insert(const QString &text)
{
    const bool whole = replaceSelection(text, EditHistory::Kind::Typing);
    updateDirection();
    return whole;
}

// A paste is a step of its own, whatever comes before or after it, as in
// `QWidgetLineControl::paste` in qtbase 6.4.
bool LineControl::paste(const QString &text)
{
    if (text.isEmpty() && !hasSelectedText())
        return true;
    m_history.separate();
    const bool whole = replaceSelection(text, EditHistory::Kind::Paste);
    m_history.separate();
    updateDirection();
    return whole;
}

// Puts the text in place of the selection or at the caret, as much of it as
// the maximum length leaves room for.
bool LineControl::replaceSelection(const QString &text, EditHistory::Kind kind)
{
    const int start = hasSelectedText() ? selectionStart() : m_cursor;
    const int removed = selectionLength();
    const qsizetype room = std::max<qsizetype>(0, m_maxLength - (m_text.size() - removed));
    const QString kept = text.left(room);
    if (removed > 0 || !kept.isEmpty())
        replaceRange(start, start + removed, kept,
            removed > 0 && kind == EditHistory::Kind::Typing ? EditHistory::Kind::Replacement : kind);
    return kept.size() == text.size();
}

void LineControl::removeRange(int from, int to, EditHistory::Kind kind)
{
    if (from < to)
        replaceRange(from, to, {}, kind);
}

// Replaces the characters from..to with the text, as an edit of the kind, and
// leaves the caret after it.
void LineControl::replaceRange(int from, int to, const QString &inserted, EditHistory::Kind kind)
{
    const EditHistory::Selection selectionBefore = selection();
    const EditHistory::Edit edit{from, m_text.mid(from, to - from), inserted};
    applyEdit(from, edit.removed, inserted);
    m_cursor = m_anchor = from + int(inserted.size());
    m_history.record(kind, edit, selectionBefore, selection());
}

// Changes the text and tells the layout and the listener: the removed text
// stood at the position. A text put in place of all takes the inserted
// text's characters where they are, as a paste into an empty field brings
// them, without a copy.
void LineControl::applyEdit(int position, const QString &removed, const QString &inserted)
{
    if (position == 0 && removed.size() == m_text.size())
        m_text = inserted;
    else
        m_text.replace(position, removed.size(), inserted);
    ++m_revision;
    m_layout.changed(position, int(removed.size()), int(inserted.size()));
    if (m_listener)
        m_listener({position, removed, inserted, false});
}

void LineControl::deleteSelection()
{
    if (hasSelectedText())
        removeRange(selectionStart(), selectionEnd(), EditHistory::Kind::Replacement);
}

// The context menu's Delete is a step of its own, as in
// `QWidgetLineControl::_q_deleteSelected` in qtbase 6.4.
void LineControl::deleteSelectionApart()
{
    m_history.separate();
    deleteSelection();
    m_history.separate();
    updateDirection();
}

// As `QWidgetLineControl::backspace` in qtbase 6.4: a surrogate pair goes
// whole.
void LineControl::backspace()
{
    if (hasSelectedText()) {
        deleteSelection();
    } else if (m_cursor > 0) {
        int from = m_cursor - 1;
        if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
            --from;
        removeRange(from, m_cursor, EditHistory::Kind::Backspace);
    }
    updateDirection();
}

// As `QWidgetLineControl::del` in qtbase 6.4: the character up to the next
// caret position goes.
void LineControl::del()
{
    if (hasSelectedText())
        deleteSelection();
    else
        removeRange(m_cursor, m_layout.nextCursorPosition(m_cursor), EditHistory::Kind::Delete);
    updateDirection();
}

// Ctrl+Delete and Ctrl+Backspace delete the selection where there is one (as
// Qt's line edit does after 6.4), otherwise up to the next or previous word.
void LineControl::deleteWord(bool forward)
{
    if (!hasSelectedText())
        moveWord(forward, true);
    deleteSelection();
    updateDirection();
}

// Ctrl with Backspace where no standard key binds it, as in
// `QWidgetLineControl::processKeyEvent` in qtbase 6.4.
void LineControl::deleteWordBackwardKey()
{
    moveWord(false, true);
    del();
}

// Undo puts back the selection the step began with, as
// `QWidgetLineControl::internalUndo` does in qtbase 6.4; redo leaves the
// caret after the redone edit, where Qt's line edit leaves it further on
// when more edits followed.
void LineControl::undo()
{
    if (!isUndoAvailable())
        return;
    commitPreedit();
    const EditHistory::Step &step = m_history.undo(m_text);
    for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
        applyEdit(edit->position, edit->inserted, edit->removed);
    m_cursor = step.before.cursor;
    m_anchor = step.before.anchor;
    updateDirection();
}

void LineControl::redo()
{
    if (!isRedoAvailable())
        return;
    commitPreedit();
    const EditHistory::Step step = m_history.redo();
    for (const EditHistory::Edit &edit : step.edits)
        applyEdit(edit.position, edit.removed, edit.inserted);
    m_cursor = m_anchor = step.after.cursor;
    updateDirection();
}

// ---- input method

void LineControl::commitPreedit()
{
    if (m_preedit.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    if (m_preedit.isEmpty())
        return;
    m_preeditCursor = 0;
    m_preedit.clear();
    m_layout.setPreedit(m_cursor, {}, {});
}

StateBeforeChange LineControl::commitPreeditBeforeChange()
{
    commitPreedit();
    return stateBeforeChange();
}

// As `QWidgetLineControl::processInputMethodEvent` in qtbase 6.4: an event
// that brings text, a new preedit text or a replacement first removes the
// selection; one that brings nothing keeps it.
bool LineControl::processInputMethodEvent(const QInputMethodEvent &event)
{
    const QString commit = event.commitString();
    const bool input = !commit.isEmpty() || event.preeditString() != m_preedit || event.replacementLength() > 0;
    if (input && hasSelectedText())
        deleteSelection();
    const bool whole = moveInputMethodCaret(event, input);
    readInputMethodAttributes(event);
    updateDirection();
    return whole;
}

// Replaces what the event replaces with its commit, and leaves the caret
// where Qt's line edit leaves it; false where the maximum length cut the
// commit short.
bool LineControl::moveInputMethodCaret(const QInputMethodEvent &event, bool input)
{
    const QString commit = event.commitString();
    int caretAfter = m_cursor;
    if (event.replacementStart() <= 0)
        caretAfter += int(commit.size()) - std::min(-event.replacementStart(), event.replacementLength());
    const int replaced = std::min(std::max(0, m_cursor + event.replacementStart()), int(m_text.size()));
    if (event.replacementLength() > 0) {
        // The caret stands at the replaced text's start, where its undo
        // puts it back.
        m_cursor = replaced;
        m_anchor = std::min(int(m_text.size()), replaced + event.replacementLength());
        deleteSelection();
    } else if (input) {
        m_cursor = m_anchor = replaced;
    }
    if (!commit.isEmpty())
        return replaceSelection(commit, EditHistory::Kind::Typing);
    if (input)
        m_cursor = m_anchor = std::clamp(caretAfter, 0, int(m_text.size()));
    return true;
}

void LineControl::readInputMethodAttributes(const QInputMethodEvent &event)
{
    m_preeditCursor = int(event.preeditString().size());
    m_hideCaret = false;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Selection) {
            m_cursor = std::clamp(attribute.start + attribute.length, 0, int(m_text.size()));
            m_anchor = attribute.length ? std::clamp(attribute.start, 0, int(m_text.size())) : m_cursor;
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
            m_hideCaret = !attribute.length;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                formats.append({attribute.start + m_cursor, attribute.length, format});
        }
    }
    m_preedit = event.preeditString();
    m_layout.setPreedit(m_cursor, m_preedit, formats);
}
