#include "linecontrol.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <algorithm>

TLineControl::TLineControl() = default;

// ---- properties

// A text set whole ends the history and leaves the caret at its end, as
// `QWidgetLineControl::internalSetText` does in qtbase 6.4.
void TLineControl::setText(const QString &text)
{
    commitPreedit();
    const QString old = text_;
    history_.clear();
    setModified(false);
    text_ = text.left(maxLength_);
    layout_.reset();
    cursor_ = anchor_ = int(text_.size());
    if (text_ == old)
        return;
    ++revision_;
    if (listener_)
        listener_({0, old, text_, true});
}

// A maximum length sets the text again, cut to it, as
// `QWidgetLineControl::setMaxLength` does in qtbase 6.4: that ends the
// history and leaves the caret at the end.
void TLineControl::setMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    setText(text_);
}

// As `QWidgetLineControl::setModified` in qtbase 6.4: modified stays so
// whatever is undone; unmodified holds until the history moves on.
void TLineControl::setModified(bool modified)
{
    modified_ = modified;
    unmodifiedState_ = history_.state();
}

Qt::LayoutDirection TLineControl::layoutDirection() const
{
    if (chosenDirection_ != Qt::LayoutDirectionAuto || text_.isEmpty())
        return chosenDirection_;
    return text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QString TLineControl::selectedText() const { return text_.mid(selectionStart(), selectionLength()); }

int TLineControl::selectionStart() const { return hasSelectedText() ? std::min(cursor_, anchor_) : -1; }

int TLineControl::selectionEnd() const { return hasSelectedText() ? std::max(cursor_, anchor_) : -1; }

int TLineControl::selectionLength() const { return std::abs(cursor_ - anchor_); }

// ---- caret and selection

// Any move of the caret ends the undo step, as in
// `QWidgetLineControl::moveCursor` in qtbase 6.4.
void TLineControl::moveCursor(int position, bool mark)
{
    commitPreedit();
    if (position != cursor_)
        history_.separate();
    cursor_ = position;
    if (!mark)
        anchor_ = position;
}

void TLineControl::setCursorPosition(int position)
{
    if (position <= text_.size())
        moveCursor(std::max(0, position), false);
}

// As `QWidgetLineControl::setSelection` in qtbase 6.4: a start outside the
// text is ignored, a length beyond it is cut at its end.
void TLineControl::setSelection(int start, int length)
{
    commitPreedit();
    if (start < 0 || start > text_.size())
        return;
    if (length > 0) {
        anchor_ = start;
        cursor_ = int(std::min<qsizetype>(qsizetype(start) + length, text_.size()));
    } else if (length < 0) {
        anchor_ = start;
        cursor_ = std::max(start + length, 0);
    } else {
        cursor_ = anchor_ = start;
    }
}

// Select All ends the undo step, as the caret's move it is made of does in
// `QWidgetLineControl::selectAll` in qtbase 6.4.
void TLineControl::selectAll()
{
    commitPreedit();
    if (!text_.isEmpty())
        history_.separate();
    anchor_ = 0;
    cursor_ = int(text_.size());
}

// By one character in logical order, as `QWidgetLineControl::cursorForward`
// does in qtbase 6.4 through its layout.
void TLineControl::moveCharacter(bool forward, bool mark)
{
    moveCursor(forward ? layout_.nextCursorPosition(cursor_) : layout_.previousCursorPosition(cursor_), mark);
}

// By words through the layout, as `QWidgetLineControl::cursorWordForward`
// and `cursorWordBackward` do in qtbase 6.4.
void TLineControl::moveWord(bool forward, bool mark)
{
    const int target = forward ? layout_.nextCursorPosition(cursor_, QTextLayout::SkipWords)
                               : layout_.previousCursorPosition(cursor_, QTextLayout::SkipWords);
    moveCursor(target, mark);
}

// Left or Right over a selection leaves the caret at its start or end.
void TLineControl::collapseSelection(bool toEnd) { moveCursor(toEnd ? selectionEnd() : selectionStart(), false); }

// As `QWidgetLineControl::selectWordAtPos` in qtbase 6.4: the word and not
// the blanks after it.
void TLineControl::selectWordAt(int position)
{
    const int next = std::min(position + 1, int(text_.size()));
    const int start = layout_.previousCursorPosition(next, QTextLayout::SkipWords);
    moveCursor(start, false);
    int end = layout_.nextCursorPosition(start, QTextLayout::SkipWords);
    while (end > position && text_.at(end - 1).isSpace())
        --end;
    moveCursor(end, true);
}

// ---- editing

bool TLineControl::insert(const QString &text) { return replaceSelection(text, EditHistory::Kind::Typing); }

// A paste is a step of its own, whatever comes before or after it, as in
// `QWidgetLineControl::paste` in qtbase 6.4.
bool TLineControl::paste(const QString &text)
{
    if (text.isEmpty() && !hasSelectedText())
        return true;
    history_.separate();
    const bool whole = replaceSelection(text, EditHistory::Kind::Paste);
    history_.separate();
    return whole;
}

// Puts the text in place of the selection or at the caret, as much of it as
// the maximum length leaves room for.
bool TLineControl::replaceSelection(const QString &text, EditHistory::Kind kind)
{
    const int start = hasSelectedText() ? selectionStart() : cursor_;
    const int removed = selectionLength();
    const qsizetype room = std::max<qsizetype>(0, maxLength_ - (text_.size() - removed));
    const QString kept = text.left(room);
    if (removed > 0 || !kept.isEmpty())
        replaceRange(start, start + removed, kept,
            removed > 0 && kind == EditHistory::Kind::Typing ? EditHistory::Kind::Replacement : kind);
    return kept.size() == text.size();
}

void TLineControl::removeRange(int from, int to, EditHistory::Kind kind)
{
    if (from < to)
        replaceRange(from, to, {}, kind);
}

// Replaces the characters from..to with the text, as an edit of the kind, and
// leaves the caret after it.
void TLineControl::replaceRange(int from, int to, const QString &inserted, EditHistory::Kind kind)
{
    const EditHistory::Selection selectionBefore = selection();
    const EditHistory::Edit edit{from, text_.mid(from, to - from), inserted};
    applyEdit(from, edit.removed, inserted);
    cursor_ = anchor_ = from + int(inserted.size());
    history_.record(kind, edit, selectionBefore, selection());
}

// Changes the text and tells the layout and the listener: the removed text
// stood at the position.
void TLineControl::applyEdit(int position, const QString &removed, const QString &inserted)
{
    text_.replace(position, removed.size(), inserted);
    ++revision_;
    layout_.changed(position, int(removed.size()), int(inserted.size()));
    if (listener_)
        listener_({position, removed, inserted, false});
}

void TLineControl::deleteSelection()
{
    if (hasSelectedText())
        removeRange(selectionStart(), selectionEnd(), EditHistory::Kind::Replacement);
}

// The context menu's Delete is a step of its own, as in
// `QWidgetLineControl::_q_deleteSelected` in qtbase 6.4.
void TLineControl::deleteSelectionApart()
{
    history_.separate();
    deleteSelection();
    history_.separate();
}

// As `QWidgetLineControl::backspace` in qtbase 6.4: a surrogate pair goes
// whole.
void TLineControl::backspace()
{
    if (hasSelectedText()) {
        deleteSelection();
        return;
    }
    if (cursor_ == 0)
        return;
    int from = cursor_ - 1;
    if (from > 0 && text_.at(from).isLowSurrogate() && text_.at(from - 1).isHighSurrogate())
        --from;
    removeRange(from, cursor_, EditHistory::Kind::Backspace);
}

// As `QWidgetLineControl::del` in qtbase 6.4: the character up to the next
// caret position goes.
void TLineControl::del()
{
    if (hasSelectedText()) {
        deleteSelection();
        return;
    }
    removeRange(cursor_, layout_.nextCursorPosition(cursor_), EditHistory::Kind::Delete);
}

void TLineControl::deleteEndOfLine()
{
    setSelection(cursor_, int(text_.size()) - cursor_);
    del();
}

void TLineControl::deleteCompleteLine()
{
    setSelection(0, int(text_.size()));
    del();
}

// Ctrl+Delete and Ctrl+Backspace delete the selection where there is one (as
// Qt's line edit does after 6.4), otherwise up to the next or previous word.
void TLineControl::deleteWord(bool forward)
{
    if (!hasSelectedText())
        moveWord(forward, true);
    deleteSelection();
}

// Ctrl with Backspace where no standard key binds it, as in
// `QWidgetLineControl::processKeyEvent` in qtbase 6.4.
void TLineControl::deleteWordBackwardKey()
{
    moveWord(false, true);
    del();
}

// Undo puts back the selection the step began with, as
// `QWidgetLineControl::internalUndo` does in qtbase 6.4; redo leaves the
// caret after the redone edit, where Qt's line edit leaves it further on
// when more edits followed.
void TLineControl::undo()
{
    if (!isUndoAvailable())
        return;
    commitPreedit();
    const EditHistory::Step &step = history_.undo();
    for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
        applyEdit(edit->position, edit->inserted, edit->removed);
    cursor_ = step.before.cursor;
    anchor_ = step.before.anchor;
}

void TLineControl::redo()
{
    if (!isRedoAvailable())
        return;
    commitPreedit();
    const EditHistory::Step &step = history_.redo();
    for (const EditHistory::Edit &edit : step.edits)
        applyEdit(edit.position, edit.removed, edit.inserted);
    cursor_ = anchor_ = step.after.cursor;
}

// ---- input method

void TLineControl::commitPreedit()
{
    if (preedit_.isEmpty())
        return;
    QGuiApplication::inputMethod()->commit();
    if (preedit_.isEmpty())
        return;
    preeditCursor_ = 0;
    preedit_.clear();
    layout_.setPreedit(cursor_, {}, {});
}

// As `QWidgetLineControl::processInputMethodEvent` in qtbase 6.4: an event
// that brings text, a new preedit text or a replacement first removes the
// selection; one that brings nothing keeps it.
bool TLineControl::processInputMethodEvent(const QInputMethodEvent &event)
{
    const QString commit = event.commitString();
    const bool input = !commit.isEmpty() || event.preeditString() != preedit_ || event.replacementLength() > 0;
    if (input && hasSelectedText())
        deleteSelection();
    const bool whole = moveInputMethodCaret(event, input);
    readInputMethodAttributes(event);
    return whole;
}

// Replaces what the event replaces with its commit, and leaves the caret
// where Qt's line edit leaves it; false where the maximum length cut the
// commit short.
bool TLineControl::moveInputMethodCaret(const QInputMethodEvent &event, bool input)
{
    const QString commit = event.commitString();
    int caretAfter = cursor_;
    if (event.replacementStart() <= 0)
        caretAfter += int(commit.size()) - std::min(-event.replacementStart(), event.replacementLength());
    const int replaced = std::min(std::max(0, cursor_ + event.replacementStart()), int(text_.size()));
    if (event.replacementLength() > 0) {
        // The caret stands at the replaced text's start, where its undo
        // puts it back.
        cursor_ = replaced;
        anchor_ = std::min(int(text_.size()), replaced + event.replacementLength());
        deleteSelection();
    } else if (input) {
        cursor_ = anchor_ = replaced;
    }
    if (!commit.isEmpty())
        return insert(commit);
    if (input)
        cursor_ = anchor_ = std::clamp(caretAfter, 0, int(text_.size()));
    return true;
}

void TLineControl::readInputMethodAttributes(const QInputMethodEvent &event)
{
    preeditCursor_ = int(event.preeditString().size());
    hideCaret_ = false;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::Selection) {
            cursor_ = std::clamp(attribute.start + attribute.length, 0, int(text_.size()));
            anchor_ = attribute.length ? std::clamp(attribute.start, 0, int(text_.size())) : cursor_;
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
            hideCaret_ = !attribute.length;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                formats.append({attribute.start + cursor_, attribute.length, format});
        }
    }
    preedit_ = event.preeditString();
    layout_.setPreedit(cursor_, preedit_, formats);
}
