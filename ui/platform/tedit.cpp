/*
 * Implements a single-line text edit on a bare widget: text, caret and anchor are plain members,
 * and a separate layout object shapes, measures and draws the text. Operations that alter them
 * take a snapshot with before(), make the change and pass the snapshot to finishChange(), which
 * works out the signals, accessibility events and repaints that are due. User edits meet in
 * replaceRange(), which applies and records them; undo and redo replay recorded edits through
 * applyEdit() and record nothing. Text an input method is still composing stays in preedit_,
 * outside text_, and is committed before the caret is moved. Painting settles the horizontal
 * scroll, which hit testing and the caret's rectangle then use.
 */
#include "tedit.h"

#include "accessiblefactory.h"
#include "teditaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace {

// The line edit's margins around its text line.
constexpr int verticalMargin = 1;
constexpr int horizontalMargin = 2;

QAccessibleInterface *editAccessible(const QString &className, QObject *object)
{
    // The cast rests on this exact class name. Null leaves the object to whatever other factory or
    // default Qt has for it.
    if (className == QLatin1String("TEdit"))
        return new TEditAccessible(static_cast<TEdit *>(object));
    return nullptr;
}

// Where the text line sits vertically in the contents, as Qt's line edit
// places it.
int verticalScroll(const QRect &contents, int height, Qt::Alignment alignment)
{
    // Centring rounds an odd remainder towards the top margin: a line of 14 in contents of 21
    // leaves 7, and (7 + 1) / 2 puts 4 pixels above it and 3 below.
    switch (alignment & Qt::AlignVertical_Mask) {
    case Qt::AlignBottom:
        return contents.y() + contents.height() - height - verticalMargin;
    case Qt::AlignTop:
        return contents.y() + verticalMargin;
    default:
        return contents.y() + (contents.height() - height + 1) / 2;
    }
}

// How far the text is scrolled left: aligned when it fits, otherwise moved
// only as far as keeps the caret in view.
qreal horizontalScroll(qreal scroll, qreal caretX, qreal textWidth, int lineWidth, Qt::Alignment alignment)
{
    // A text that fits gets a negative scroll, which pushes its start to the right: 40 wide in a
    // line of 100, it scrolls to -59 when aligned right and to -30 when centred.
    if (textWidth <= lineWidth) {
        switch (alignment & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
        case Qt::AlignRight:
            return textWidth - lineWidth + 1;
        case Qt::AlignHCenter:
            return std::trunc((textWidth - lineWidth) / 2);
        default:
            return 0;
        }
    }
    // The caret has left the view on the right, so it is brought back to the last pixel: at 150 in
    // a line of 100 the scroll becomes 51, which shows the caret at 99.
    if (caretX - scroll >= lineWidth)
        return caretX - lineWidth + 1;
    if (caretX - scroll < 0 && scroll < textWidth)
        return caretX;
    // After a deletion the text's end may have come inside the view. The text is pulled right to
    // fill the gap: 120 wide and scrolled by 60 in a line of 100, it goes back to 21.
    if (textWidth - scroll < lineWidth)
        return textWidth - lineWidth + 1;
    // A negative scroll left over from when the text still fitted ends here, so that a long text
    // starts at the left edge.
    return std::max<qreal>(0, scroll);
}

QString withShortcut(const QString &label, QKeySequence::StandardKey key)
{
    // A menu shows what follows a tab in its shortcut column. The bare label is returned when
    // shortcuts are switched off for context menus or the platform binds no key to the command.
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) ||
        !QGuiApplication::styleHints()->showShortcutsInContextMenus() || shortcut.isEmpty())
        return label;
    return label + u'\t' + shortcut;
}

QAction *addMenuAction(QMenu *menu, const QString &label, const char *icon, bool enabled)
{
    QAction *action = menu->addAction(label);
    action->setEnabled(enabled);
    // A theme without the icon gives a null one, and the action then goes without.
    const QIcon themed = QIcon::fromTheme(QLatin1String(icon));
    if (!themed.isNull())
        action->setIcon(themed);
    return action;
}

bool isSelectionPaste(const QKeyEvent *event)
{
    // Ctrl+Shift+Insert pastes the mouse selection rather than the clipboard. handleEditKey() asks
    // this once the event has already matched the paste key.
    return event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

} // namespace

TEdit::TEdit(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleFactoryOnce<editAccessible>();
    // The layout is handed the font here because changeEvent() passes on only later changes of it.
    layout_.setFont(font());
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    // Qt may now merge queued key presses into one event, so a key event's text can hold several
    // characters; keyPressEvent() inserts the whole of it.
    setAttribute(Qt::WA_KeyCompression);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect);
    direction_ = textDirection();
}

// ---- properties

void TEdit::setText(const QString &text)
{
    // The composition ends before the snapshot is taken, so that a text it commits is announced as
    // a change of its own and belongs to the old text below.
    commitPreedit();
    const Before was = before();
    const QString old = text_;
    // Recorded edits hold positions in the old text and could not be replayed on the new one, so a
    // text set by the program cannot be undone.
    history_.clear();
    text_ = text.left(maxLength_);
    layout_.reset();
    inkHeight_.reset(text_);
    cursor_ = anchor_ = int(text_.size());
    modified_ = false;
    // Setting an equal text still moves the caret to the end and clears the modified flag, but the
    // revision stays, and with it finishChange() emits no textChanged.
    if (text_ != old) {
        ++revision_;
        notifyWholeText(old);
    }
    finishChange(was, false);
}

// Tells assistive tools of a text put in place of another, as Qt's line edit
// tells of it.
void TEdit::notifyWholeText(const QString &old)
{
    if (old.isEmpty()) {
        QAccessibleTextInsertEvent event(this, 0, text_);
        event.setCursorPosition(cursor_);
        QAccessible::updateAccessibility(&event);
    } else if (text_.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, 0, old);
        event.setCursorPosition(cursor_);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, 0, old, text_);
        event.setCursorPosition(cursor_);
        QAccessible::updateAccessibility(&event);
    }
}

void TEdit::setMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    // Cutting goes through setText(), so a limit below the present length also clears the undo
    // history and the modified flag and puts the caret at the end. A limit the text already meets
    // leaves all that alone.
    if (text_.size() > maxLength_)
        setText(text_);
}

void TEdit::setReadOnly(bool readOnly)
{
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    // restartBlinking() starts its timer only for an editable text, so this call stops the
    // blinking as well as starting it.
    if (hasFocus())
        restartBlinking();
    update();
}

void TEdit::setPlaceholderText(const QString &text)
{
    placeholder_ = text;
    update();
}

void TEdit::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

// ---- caret and selection

void TEdit::setCursorPosition(int position)
{
    // A position past the end is ignored, while a negative one counts as 0. The range is checked
    // here because moveCursor() takes its position as it comes.
    if (position <= text_.size())
        moveCursor(std::max(0, position), false);
}

int TEdit::cursorPositionAt(const QPoint &point) const { return xToPosition(point.x()); }

QString TEdit::selectedText() const { return text_.mid(selectionStart(), selectionLength()); }

// Without a selection both ends are -1, not the caret's position, so code that needs a place to
// insert has to fall back on cursor_, as replaceSelection() does.
int TEdit::selectionStart() const { return hasSelectedText() ? std::min(cursor_, anchor_) : -1; }

int TEdit::selectionEnd() const { return hasSelectedText() ? std::max(cursor_, anchor_) : -1; }

int TEdit::selectionLength() const { return std::abs(cursor_ - anchor_); }

void TEdit::setSelection(int start, int length)
{
    commitPreedit();
    if (start < 0 || start > text_.size())
        return;
    const Before was = before();
    // The anchor goes to the start and the caret to the other end, so a negative length selects
    // backwards: start 5 and length -3 put the anchor at 5 and the caret at 2.
    if (length > 0) {
        anchor_ = start;
        // The sum is made in the wider type, so a huge length ends at the text's end instead of
        // overflowing an int.
        cursor_ = int(std::min<qsizetype>(qsizetype(start) + length, text_.size()));
    } else if (length < 0) {
        anchor_ = start;
        cursor_ = std::max(start + length, 0);
    } else {
        cursor_ = anchor_ = start;
    }
    finishChange(was, false);
}

void TEdit::selectAll()
{
    const Before was = before();
    commitPreedit();
    anchor_ = 0;
    cursor_ = int(text_.size());
    finishChange(was, false);
}

void TEdit::deselect()
{
    const Before was = before();
    anchor_ = cursor_;
    finishChange(was, false);
}

void TEdit::moveCursor(int position, bool mark)
{
    // The composed text sits at the caret in the layout, so it has to be settled before the caret
    // goes elsewhere.
    commitPreedit();
    // Typing after a move starts a new undo step, since the edits on either side of it need not
    // adjoin.
    if (position != cursor_)
        history_.separate();
    const Before was = before();
    cursor_ = position;
    // With mark the anchor stays behind, and the selection stretches from it to the new caret.
    if (!mark)
        anchor_ = position;
    finishChange(was, false);
}

// Qt's line edit moves by words through its layout, and on a
// right-to-left line the keys move the other way.
void TEdit::moveWord(bool forward, bool mark)
{
    const int target = forward ? layout_.nextCursorPosition(cursor_, QTextLayout::SkipWords)
                               : layout_.previousCursorPosition(cursor_, QTextLayout::SkipWords);
    moveCursor(target, mark);
}

void TEdit::selectWordAt(int position)
{
    // The search for the word's start begins one character further on, so that a click right
    // before a word finds that word. In "one two" position 4 is searched from 5 and gives 4;
    // searched from 4 it would give 0, the word before.
    const int next = std::min(position + 1, int(text_.size()));
    const int start = layout_.previousCursorPosition(next, QTextLayout::SkipWords);
    moveCursor(start, false);
    int end = layout_.nextCursorPosition(start, QTextLayout::SkipWords);
    // The jump to the next word also passes the spaces in between. In "one two" a click at 1 gives
    // an end of 4, which is drawn back to 3; the end is not drawn back past the clicked position.
    while (end > position && text_.at(end - 1).isSpace())
        --end;
    moveCursor(end, true);
}

void TEdit::restore(EditHistory::Selection selection)
{
    // Sets the two members and tells nobody; undo() calls finishChange() afterwards.
    cursor_ = selection.cursor;
    anchor_ = selection.anchor;
}

// ---- editing

void TEdit::insert(const QString &text) { replaceSelection(text, EditHistory::Kind::Typing); }

// Puts the text in place of the selection or at the caret, as much of it as
// the maximum length leaves room for.
void TEdit::replaceSelection(const QString &text, EditHistory::Kind kind)
{
    const Before was = before();
    const int start = hasSelectedText() ? selectionStart() : cursor_;
    const int removed = selectionLength();
    // What the selection gives up counts as room: with a limit of 10, a text of 8 and 3 characters
    // selected, 5 may come in. A text already at its limit leaves room for none.
    const qsizetype room = std::max<qsizetype>(0, maxLength_ - (text_.size() - removed));
    const QString kept = text.left(room);
    // When nothing is removed and nothing fits, no edit is made, so no empty step enters the
    // history. Typing over a selection is recorded as a replacement rather than as typing.
    if (removed > 0 || !kept.isEmpty())
        replaceRange(start, start + removed, kept,
            removed > 0 && kind == EditHistory::Kind::Typing ? EditHistory::Kind::Replacement : kind);
    if (kept.size() < text.size())
        emit inputRejected();
    finishChange(was, true);
}

void TEdit::removeRange(int from, int to, EditHistory::Kind kind)
{
    // Deleting at the end of the text arrives here with an empty range, and then leaves no undo
    // step and emits nothing.
    if (from >= to)
        return;
    const Before was = before();
    replaceRange(from, to, {}, kind);
    finishChange(was, true);
}

// Replaces the characters from..to with the text, as an edit of the kind, and
// leaves the caret after it.
void TEdit::replaceRange(int from, int to, const QString &inserted, EditHistory::Kind kind)
{
    // The selection and the removed characters are copied before applyEdit() changes the text,
    // because the history needs both to go back. Signals are left to the caller's finishChange().
    const EditHistory::Selection selectionBefore = selection();
    const EditHistory::Edit edit{from, text_.mid(from, to - from), inserted};
    applyEdit(from, edit.removed, inserted);
    cursor_ = anchor_ = from + int(inserted.size());
    history_.record(kind, edit, selectionBefore, selection());
}

void TEdit::deleteSelection()
{
    if (hasSelectedText())
        removeRange(selectionStart(), selectionEnd(), EditHistory::Kind::Replacement);
}

void TEdit::backspace()
{
    if (hasSelectedText()) {
        deleteSelection();
        return;
    }
    if (cursor_ == 0)
        return;
    // A character outside the basic plane takes two units, a high and a low surrogate; both go
    // together, since half a pair is no valid text. Del instead asks the layout for the next caret
    // position.
    int from = cursor_ - 1;
    if (from > 0 && text_.at(from).isLowSurrogate() && text_.at(from - 1).isHighSurrogate())
        --from;
    removeRange(from, cursor_, EditHistory::Kind::Backspace);
}

void TEdit::del()
{
    if (hasSelectedText()) {
        deleteSelection();
        return;
    }
    removeRange(cursor_, layout_.nextCursorPosition(cursor_), EditHistory::Kind::Delete);
}

// Changes the text and tells the layout and assistive tools: the removed
// text stood at the position.
void TEdit::applyEdit(int position, const QString &removed, const QString &inserted)
{
    // The removal is announced while the text still holds the characters, and the insertion
    // further down once the text has them, so that an assistive tool asking for the text finds it
    // in step with the event.
    if (!removed.isEmpty()) {
        inkHeight_.remove(removed);
        QAccessibleTextRemoveEvent event(this, position, removed);
        QAccessible::updateAccessibility(&event);
    }
    inkHeight_.add(inserted);
    text_.replace(position, removed.size(), inserted);
    // The new revision is how finishChange() learns that the text changed. The layout is told
    // after the text is replaced, and gets just the place and the two lengths.
    ++revision_;
    layout_.changed(position, int(removed.size()), int(inserted.size()));
    if (!inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(this, position, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void TEdit::undo()
{
    if (!isUndoAvailable())
        return;
    commitPreedit();
    const Before was = before();
    // The step is held by reference, so nothing may be recorded until its last use; applyEdit()
    // does not touch the history.
    const EditHistory::Step &step = history_.undo();
    // An edit's position counts in the text as it stood when that edit was made, so the newest is
    // taken back first, with removed and inserted text changing places. After "a" at 0 and "b" at
    // 1, "b" goes from 1 and then "a" from 0.
    for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
        applyEdit(edit->position, edit->inserted, edit->removed);
    restore(step.before);
    finishChange(was, true);
}

void TEdit::redo()
{
    if (!isRedoAvailable())
        return;
    commitPreedit();
    const Before was = before();
    const EditHistory::Step &step = history_.redo();
    for (const EditHistory::Edit &edit : step.edits)
        applyEdit(edit.position, edit.removed, edit.inserted);
    // Redoing leaves a bare caret and selects nothing, unlike undo, which brings back the
    // selection that stood before the step.
    cursor_ = anchor_ = step.after.cursor;
    finishChange(was, true);
}

void TEdit::cut()
{
    if (readOnly_ || !hasSelectedText())
        return;
    // The copy needs the selection, which del() then removes.
    copy();
    del();
}

void TEdit::copy() const { copyTo(QClipboard::Clipboard); }

void TEdit::copyTo(QClipboard::Mode mode) const
{
    // With nothing selected the clipboard keeps what it had.
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void TEdit::paste() { pasteFrom(QClipboard::Clipboard); }

// A paste is a step of its own, whatever comes before or after it.
void TEdit::pasteFrom(QClipboard::Mode mode)
{
    if (readOnly_)
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    // An empty clipboard still goes on when there is a selection, which is then replaced with
    // nothing.
    if (pasted.isEmpty() && !hasSelectedText())
        return;
    history_.separate();
    replaceSelection(pasted, EditHistory::Kind::Paste);
    history_.separate();
}

// Emits what a change of text, caret or selection calls for, and repaints.
void TEdit::finishChange(const Before &before, bool edited)
{
    // Revisions are compared rather than texts, so a long text costs no comparison, and an edit
    // that puts in the same characters counts as a change.
    if (before.revision != revision_) {
        // New text can turn the line's direction and change its ink, so both are brought up to
        // date before any slot runs and asks for geometry.
        direction_ = textDirection();
        layout_.setDirection(direction_);
        textHeight_ = -1;
        // An edit by the user emits textEdited ahead of textChanged. modified_ lasts until the
        // next setText(), while edited_ lasts until focusOutEvent() has reported the end of
        // editing.
        if (edited) {
            modified_ = true;
            edited_ = true;
            emit textEdited(text_);
        }
        emit this->textChanged(text_);
    }
    // The two ends are compared in order, so trading caret and anchor, from 2 and 5 to 5 and 2, is
    // no change of selection. A bare caret that moves emits nothing about selections.
    const bool selectionWas = before.cursor != before.anchor;
    if (selectionWas != hasSelectedText() ||
        (hasSelectedText() && (std::minmax(before.cursor, before.anchor) != std::minmax(cursor_, anchor_))))
        notifySelection();
    notifyCursor(before);
    update();
    // Has the input method ask again for the caret's rectangle and the text around it.
    updateMicroFocus();
}

void TEdit::notifySelection()
{
    // The caret hides behind a selection unless the style wants it blinking there, and comes back
    // with the focus once the selection is gone. During a composition it is left as it is.
    if (preedit_.isEmpty()) {
        QStyleOptionFrame option;
        initStyleOption(&option);
        setCaretVisible(
            hasSelectedText() ? style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this) : hasFocus());
    }
    emit selectionChanged();
    QAccessibleTextSelectionEvent event(this, selectionStart(), selectionEnd());
    event.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&event);
}

void TEdit::notifyCursor(const Before &before)
{
    if (cursor_ == before.cursor)
        return;
    emit cursorPositionChanged(before.cursor, cursor_);
    // A selection's event carries the caret's position itself, so this one is for a bare caret.
    if (!hasSelectedText()) {
        QAccessibleTextCursorEvent event(this, cursor_);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- input method

void TEdit::setPreedit(const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    preedit_ = text;
    // The layout shows the composed text at cursor_, so the caret must be in its final place
    // before this call.
    layout_.setPreedit(cursor_, text, formats);
    textHeight_ = -1;
}

void TEdit::commitPreedit()
{
    if (preedit_.isEmpty())
        return;
    // An input method that answers sends an event, and inputMethodEvent() has then emptied
    // preedit_ by the time this returns. If it is still there, the code below drops the composed
    // text without putting it into the edit.
    QGuiApplication::inputMethod()->commit();
    if (preedit_.isEmpty())
        return;
    preeditCursor_ = 0;
    setPreedit({}, {});
    update();
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    const QString commit = event->commitString();
    // An event that brings no new text, such as one that moves the caret within an unchanged
    // composition, must not delete the selection.
    const bool input = !commit.isEmpty() || event->preeditString() != preedit_ || event->replacementLength() > 0;
    if (input && hasSelectedText())
        deleteSelection();
    int caretAfter = cursor_;
    // Works out where the caret belongs when nothing is committed. With the caret at 5, a start of
    // -3 and a length of 2, characters 2 and 3 go and the caret shifts by min(3, 2) to 3. A
    // replacement that starts after the caret does not move it.
    if (event->replacementStart() <= 0)
        caretAfter += int(commit.size()) - std::min(-event->replacementStart(), event->replacementLength());
    const int replaced = std::max(0, cursor_ + event->replacementStart());
    if (event->replacementLength() > 0) {
        // The range is selected by hand, since moveCursor() would first commit the very
        // composition this event is updating. deleteSelection() then records the removal and tells
        // of it.
        anchor_ = replaced;
        cursor_ = std::min(int(text_.size()), replaced + event->replacementLength());
        deleteSelection();
    } else {
        cursor_ = anchor_ = std::min(replaced, int(text_.size()));
    }
    // A commit tells of its own change; the rest is told at the end.
    Before was = before();
    if (!commit.isEmpty()) {
        insert(commit);
        // The snapshot is taken again after the insertion, so that finishChange() at the end does
        // not repeat what insert() has already announced.
        was = before();
    } else {
        cursor_ = anchor_ = std::clamp(caretAfter, 0, int(text_.size()));
    }

    // The caret stands after the composed text unless a cursor attribute below says otherwise.
    preeditCursor_ = int(event->preeditString().size());
    hideCaret_ = false;
    QList<QTextLayout::FormatRange> formats;
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Selection) {
            // This attribute counts in the edit's text, not in the composed text. The caret goes
            // to its far end, and a length of 0 leaves no selection.
            cursor_ = std::clamp(attribute.start + attribute.length, 0, int(text_.size()));
            anchor_ = attribute.length ? std::clamp(attribute.start, 0, int(text_.size())) : cursor_;
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCursor_ = attribute.start;
            // A cursor attribute of length 0 asks for no caret at all.
            hideCaret_ = !attribute.length;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            // The attribute counts from the start of the composed text, which the layout holds at
            // the caret: with the caret at 5, a start of 0 and a length of 3 format the layout's
            // characters 5 to 7.
            if (format.isValid())
                formats.append({attribute.start + cursor_, attribute.length, format});
        }
    }
    setPreedit(event->preeditString(), formats);
    finishChange(was, false);
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorRectangle:
        return cursorRect();
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return cursor_;
    case Qt::ImSurroundingText:
        // The composed text is left out, so that the caret and anchor positions reported here
        // count correctly in this text.
        return text_;
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImMaximumTextLength:
        return maxLength_;
    case Qt::ImAnchorPosition:
        return anchor_;
    default:
        return QWidget::inputMethodQuery(query);
    }
}

// ---- keys

bool TEdit::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override makes Qt deliver the key as an ordinary press instead of setting
        // off a shortcut of the window.
        if (handleShortcutOverride(static_cast<QKeyEvent *>(event)))
            event->accept();
        break;
    case QEvent::KeyRelease:
        restartBlinking();
        break;
    case QEvent::ContextMenu:
        // No menu opens during a composition; the event is taken so that it does not reach the
        // parent either.
        if (!preedit_.isEmpty())
            return true;
        break;
    case QEvent::WindowActivate:
        // A selection left in an edit without the focus goes once its
        // window is active again.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!hasFocus() && hasSelectedText())
                    deselect();
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Show:
        if (hasFocus()) {
            restartBlinking();
            if (!hasSelectedText() && preedit_.isEmpty())
                setCaretVisible(true);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The keys the edit takes before any shortcut of the window.
bool TEdit::handleShortcutOverride(QKeyEvent *event) const
{
    using Key = QKeySequence::StandardKey;
    // Moving, selecting and copying work on a read-only edit too, so these keys are claimed
    // without asking.
    for (const Key key : {Key::Copy, Key::MoveToNextWord, Key::MoveToPreviousWord, Key::MoveToStartOfLine,
             Key::MoveToEndOfLine, Key::MoveToStartOfDocument, Key::MoveToEndOfDocument, Key::SelectNextWord,
             Key::SelectPreviousWord, Key::SelectStartOfLine, Key::SelectEndOfLine, Key::SelectStartOfBlock,
             Key::SelectEndOfBlock, Key::SelectStartOfDocument, Key::SelectAll, Key::SelectEndOfDocument})
        if (event->matches(key))
            return true;
    // A read-only edit leaves these to the window, which may have an undo or paste of its own.
    for (const Key key : {Key::Paste, Key::Cut, Key::Redo, Key::Undo, Key::DeleteCompleteLine})
        if (event->matches(key))
            return !readOnly_;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Only a plain key, or one with just Shift or just the keypad flag, can be text here; other
    // chords stay free for shortcuts.
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier && modifiers != Qt::KeypadModifier)
        return false;
    // Qt numbers its keys without a character from Key_Escape upwards, so anything below is a key
    // that types.
    if (event->key() < Qt::Key_Escape)
        return !readOnly_;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return !readOnly_;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        // The composed text is committed first, so that the slots below read the complete text.
        // The event is ignored in the end, so that it still reaches the parent, where a dialog can
        // press its default button.
        QGuiApplication::inputMethod()->commit();
        QGuiApplication::inputMethod()->hide();
        emit returnPressed();
        emit editingFinished();
        event->ignore();
        return;
    }
    if (handleMoveKey(event) || handleEditKey(event)) {
        // On platforms with a selection clipboard, a selection made or extended by keys is offered
        // there as one made by the mouse is.
        if (QGuiApplication::clipboard()->supportsSelection())
            copyTo(QClipboard::Selection);
        event->accept();
    } else if (!readOnly_ && isAcceptableInput(event)) {
        insert(event->text());
        event->accept();
    } else {
        event->ignore();
        return;
    }
    // The widget turns to the direction of the text just typed; an empty edit keeps the one it
    // has.
    if (layoutDirection() != direction_ && !text_.isEmpty())
        setLayoutDirection(direction_);
    restartBlinking();
}

// The keys that move the caret or select, as Qt's line edit binds them.
bool TEdit::handleMoveKey(QKeyEvent *event)
{
    using Key = QKeySequence::StandardKey;
    const bool leftToRight = direction_ == Qt::LeftToRight;
    // Windows' keyboard scheme moves on from the caret over a selection too,
    // as QWidgetLineControl::processKeyEvent does in qtbase 6.8.
#ifdef Q_OS_WIN
    constexpr bool arrowMovesFromCaret = true;
#else
    constexpr bool arrowMovesFromCaret = false;
#endif
    // The order matters: the branches that collapse a selection match the same keys as the plain
    // steps after them. With 1 to 4 selected, the next-character key goes to 4, not one past the
    // caret. The Select variants pass mark and keep the anchor.
    if (event->matches(Key::SelectAll))
        selectAll();
    else if (event->matches(Key::MoveToStartOfLine) || event->matches(Key::MoveToStartOfBlock))
        moveCursor(0, false);
    else if (event->matches(Key::MoveToEndOfLine) || event->matches(Key::MoveToEndOfBlock))
        moveCursor(int(text_.size()), false);
    else if (event->matches(Key::SelectStartOfLine) || event->matches(Key::SelectStartOfBlock))
        moveCursor(0, true);
    else if (event->matches(Key::SelectEndOfLine) || event->matches(Key::SelectEndOfBlock))
        moveCursor(int(text_.size()), true);
    else if (event->matches(Key::MoveToNextChar) && hasSelectedText() && !arrowMovesFromCaret)
        moveCursor(selectionEnd(), false);
    else if (event->matches(Key::MoveToPreviousChar) && hasSelectedText() && !arrowMovesFromCaret)
        moveCursor(selectionStart(), false);
    else if (event->matches(Key::MoveToNextChar) || event->matches(Key::SelectNextChar))
        moveCursor(leftToRight ? layout_.nextCursorPosition(cursor_) : layout_.previousCursorPosition(cursor_),
            event->matches(Key::SelectNextChar));
    else if (event->matches(Key::MoveToPreviousChar) || event->matches(Key::SelectPreviousChar))
        moveCursor(leftToRight ? layout_.previousCursorPosition(cursor_) : layout_.nextCursorPosition(cursor_),
            event->matches(Key::SelectPreviousChar));
    else if (event->matches(Key::MoveToNextWord) || event->matches(Key::SelectNextWord))
        moveWord(leftToRight, event->matches(Key::SelectNextWord));
    else if (event->matches(Key::MoveToPreviousWord) || event->matches(Key::SelectPreviousWord))
        moveWord(!leftToRight, event->matches(Key::SelectPreviousWord));
    else if (event->matches(Key::Copy))
        copy();
    else
        return false;
    // The key counts as handled even when the caret was already at the end, so it does not move on
    // to the parent.
    return true;
}

// The keys that change the text; on a read-only edit they do nothing.
bool TEdit::handleEditKey(QKeyEvent *event)
{
    using Key = QKeySequence::StandardKey;
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->matches(Key::Undo))
        undo();
    else if (event->matches(Key::Redo))
        redo();
    else if (event->matches(Key::Paste))
        pasteFrom(isSelectionPaste(event) ? QClipboard::Selection : QClipboard::Clipboard);
    else if (event->matches(Key::Cut))
        cut();
    else if (event->matches(Key::DeleteEndOfLine) && !readOnly_) {
        // What is deleted goes to the clipboard as well. With the caret at the end the selection
        // is empty, and neither the copy nor the deletion does anything.
        setSelection(cursor_, int(text_.size()) - cursor_);
        copy();
        del();
    } else if (event->matches(Key::Delete) && !readOnly_)
        del();
    else if ((event->matches(Key::DeleteEndOfWord) || event->matches(Key::DeleteStartOfWord)) && !readOnly_) {
        // A selection that is already there is deleted alone, without the word beside it.
        if (!hasSelectedText())
            moveWord(event->matches(Key::DeleteEndOfWord), true);
        deleteSelection();
    } else if (event->matches(Key::DeleteCompleteLine) && !readOnly_) {
        setSelection(0, int(text_.size()));
        copy();
        del();
    } else if (event->key() == Qt::Key_Backspace && control) {
        // On a read-only edit the word deletion above is passed over and Ctrl+Backspace arrives
        // here, to be taken without effect.
        if (!readOnly_) {
            moveWord(false, true);
            del();
        }
    } else if (event->key() == Qt::Key_Backspace) {
        if (!readOnly_)
            backspace();
    } else if (event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R) {
        setLayoutDirection(event->key() == Qt::Key_Direction_L ? Qt::LeftToRight : Qt::RightToLeft);
    } else {
        return false;
    }
    return true;
}

// A key typed as text: printable, a format character, or a character of a
// private use area; a Ctrl chord types nothing.
bool TEdit::isAcceptableInput(const QKeyEvent *event) const
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters, such as direction marks, are let in before the modifiers are looked at,
    // because some keyboards type them with a Ctrl chord.
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // The modifiers are compared whole, so Ctrl with Alt passes: Windows reports AltGr that way,
    // and many layouts type ordinary characters with it.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    // A high surrogate is not printable by itself, so a character outside the basic plane is
    // recognised by its pair.
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
        (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// ---- mouse

void TEdit::mousePressEvent(QMouseEvent *event)
{
    pressedAt_ = event->position().toPoint();
    // A right press leaves caret and selection alone, so that the context menu can act on what is
    // selected.
    if (event->button() == Qt::RightButton)
        return;
    // The timer runs from the double click, so a press soon after it and close to it is the third
    // click.
    if (tripleClickTimer_.isActive() &&
        (pressedAt_ - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    // The middle button sets the caret here too, and its release pastes at that place.
    moveCursor(xToPosition(pressedAt_.x()), event->modifiers() & Qt::ShiftModifier);
}

void TEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
    const bool toEnd = layoutDirection() == Qt::LeftToRight;
    // Dragging far enough below or above the line selects to one end of the text, whatever the
    // horizontal position. With a threshold of 20 and a press at 10, that begins at 31 going down.
    if (threshold > 0 && at.y() > pressedAt_.y() + threshold)
        moveCursor(toEnd ? int(text_.size()) : 0, true);
    else if (threshold > 0 && at.y() + threshold < pressedAt_.y())
        moveCursor(toEnd ? 0 : int(text_.size()), true);
    else
        moveCursor(xToPosition(at.x()), true);
}

// On X11 a selection made with the mouse is offered as the primary
// selection, and the middle button pastes it.
void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton) {
        copyTo(QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton && !readOnly_) {
        deselect();
        pasteFrom(QClipboard::Selection);
    }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Committing can shift the text under the pointer, so it comes before the point is turned into
    // a position.
    commitPreedit();
    selectWordAt(xToPosition(event->position().toPoint().x()));
    tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
    tripleClickAt_ = event->position().toPoint();
}

// ---- menu and drops

QMenu *TEdit::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    using Key = QKeySequence::StandardKey;
    if (!readOnly_) {
        // Each action is enabled by the state at this moment, so the menu is made anew for every
        // showing. The labels come from QLineEdit's own translations.
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Undo"), Key::Undo), "edit-undo", isUndoAvailable()),
            &QAction::triggered, this, &TEdit::undo);
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Redo"), Key::Redo), "edit-redo", isRedoAvailable()),
            &QAction::triggered, this, &TEdit::redo);
        menu->addSeparator();
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("Cu&t"), Key::Cut), "edit-cut", hasSelectedText()),
            &QAction::triggered, this, &TEdit::cut);
    }
    connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Copy"), Key::Copy), "edit-copy", hasSelectedText()),
        &QAction::triggered, this, &TEdit::copy);
    if (!readOnly_) {
        const bool canPaste = !QGuiApplication::clipboard()->text().isEmpty();
        connect(addMenuAction(menu, withShortcut(QLineEdit::tr("&Paste"), Key::Paste), "edit-paste", canPaste),
            &QAction::triggered, this, &TEdit::paste);
        connect(addMenuAction(menu, QLineEdit::tr("Delete"), "edit-delete", hasSelectedText()), &QAction::triggered,
            this, [this] {
                // The separations on both sides make the deletion a step of its own, as with a
                // paste.
                history_.separate();
                deleteSelection();
                history_.separate();
            });
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    const bool allSelected = selectionStart() == 0 && selectionLength() == text_.size();
    connect(addMenuAction(menu, withShortcut(QLineEdit::tr("Select All"), Key::SelectAll), "edit-select-all",
                !text_.isEmpty() && !allSelected),
        &QAction::triggered, this, &TEdit::selectAll);
    return menu;
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup() returns at once, so the menu has to outlive this call and deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TEdit::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

// A drop of text shows the caret where it would land.
void TEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (readOnly_ || !event->mimeData()->hasFormat(QStringLiteral("text/plain")))
        return;
    event->acceptProposedAction();
    // Moving the caret also clears the selection, so a drop inserts its text and replaces none.
    moveCursor(xToPosition(event->position().toPoint().x()), false);
    // Set directly, because an edit dragged over often lacks the focus and would otherwise show no
    // caret.
    caretVisible_ = true;
    update();
}

void TEdit::dragLeaveEvent(QDragLeaveEvent *)
{
    if (caretVisible_) {
        caretVisible_ = false;
        update();
    }
}

void TEdit::dropEvent(QDropEvent *event)
{
    const QString dropped = event->mimeData()->text();
    // Null means the drag carries no text at all.
    if (dropped.isNull() || readOnly_) {
        event->ignore();
        update();
        return;
    }
    moveCursor(xToPosition(event->position().toPoint().x()), false);
    caretVisible_ = false;
    event->acceptProposedAction();
    insert(dropped);
}

// ---- focus and the caret's blink

void TEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Arriving by keyboard selects the whole text, ready to be typed over, unless a selection is
    // already there. A mouse click is left out, since its press places the caret.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
        !hasSelectedText())
        selectAll();
    restartBlinking();
    QStyleOptionFrame option;
    initStyleOption(&option);
    if ((!hasSelectedText() && preedit_.isEmpty()) ||
        style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &option, this))
        setCaretVisible(true);
    update();
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Switching to another window or opening a popup is no real departure, so the selection
    // survives it; the edit's own context menu needs it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        deselect();
    setCaretVisible(false);
    stopBlinking();
    layout_.keepOnlyLastDrawn();
    const QWidget *popup = QApplication::activePopupWidget();
    // A popup that belongs to this edit does not end the editing. The flag is cleared before the
    // signal, so that a slot which moves the focus again does not cause a second one.
    if ((reason != Qt::PopupFocusReason || !(popup && popup->parentWidget() == this)) && edited_) {
        edited_ = false;
        emit editingFinished();
    }
    QWidget::focusOutEvent(event);
}

void TEdit::setCaretVisible(bool visible)
{
    if (caretVisible_ == visible)
        return;
    caretVisible_ = visible;
    update(cursorRect());
}

// The caret shows at once after a key, and blinks on from there.
void TEdit::restartBlinking()
{
    blinkTimer_.stop();
    // The flash time covers a whole cycle, so 1000 gives 500 milliseconds on and 500 off. Below 2
    // the half would be 0, and the caret stays on without a timer.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && !readOnly_ && flashTime >= 2)
        blinkTimer_.start(flashTime / 2, this);
    caretOn_ = true;
    update(cursorRect());
}

void TEdit::stopBlinking()
{
    blinkTimer_.stop();
    caretOn_ = true;
    update(cursorRect());
}

void TEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == blinkTimer_.timerId()) {
        caretOn_ = !caretOn_;
        update(cursorRect());
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        // The timer would fire again and again; stopping it at the first expiry ends the wait for
        // a third click.
        tripleClickTimer_.stop();
    }
    QWidget::timerEvent(event);
}

void TEdit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        layout_.setFont(font());
        textHeight_ = -1;
        break;
    case QEvent::ActivationChange:
        // The colours depend on the window being active only where the two palette groups differ.
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive))
            update();
        break;
    case QEvent::StyleChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// ---- geometry and painting

void TEdit::initStyleOption(QStyleOptionFrame *option) const
{
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (readOnly_)
        option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QSize TEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    // Seventeen times the width of an x, and never under 14 pixels of text. A font 16 high with an
    // x of 7 gives 123 by 18, to which the style adds its frame.
    const int height = std::max(metrics.height(), 14) + 2 * verticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * horizontalMargin;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TEdit::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const int height = metrics.height() + std::max(2 * verticalMargin, metrics.leading());
    // The widest character of the font still fits at the smallest size.
    const int width = metrics.maxWidth();
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

Qt::LayoutDirection TEdit::textDirection() const
{
    // An empty text has no direction of its own and takes the application's.
    if (text_.isEmpty())
        return QGuiApplication::layoutDirection();
    return text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QRect TEdit::contentsArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

// The text line in the contents: the text's height, placed as aligned.
QRect TEdit::lineArea(const QRect &contents) const
{
    const int height = textHeight();
    // The text's direction decides here, not the widget's, so a right-to-left text with leading
    // alignment sits at the right.
    const Qt::Alignment alignment = QStyle::visualAlignment(direction_, alignment_);
    return QRect(contents.x() + horizontalMargin, verticalScroll(contents, height, alignment),
        contents.width() - 2 * horizontalMargin, height);
}

// Where the text's start is drawn along the edit.
qreal TEdit::textLeft() const { return contentsArea().x() + horizontalMargin - hscroll_; }

// The scroll is the one the last paint settled, so a click is read against the text as it is on
// the screen.
int TEdit::xToPosition(int x) const { return layout_.xToCursor(x - textLeft()); }

QRect TEdit::cursorRect() const
{
    const QRect line = lineArea(contentsArea());
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int x = int(std::round(layout_.cursorToX(cursor_, std::max(0, preeditCursor_)) + textLeft()));
    // Wider than the caret, so that a repaint of it leaves no traces: a caret 1 wide at 50 gives
    // the pixels from 45 to 54.
    return QRect(x - 5, line.y(), cursorWidth + 9, layout_.height() + 1);
}

bool TEdit::shouldShowPlaceholder() const
{
    // A centred placeholder gives way on focus, since the caret would stand in the middle of it.
    return text_.isEmpty() && preedit_.isEmpty() && !((alignment_ & Qt::AlignHCenter) && hasFocus());
}

// The height the line's text is centred in: the font's line height, or
// the text's own ink where that is taller; kept until the text changes.
int TEdit::textHeight() const
{
    const QFontMetrics metrics = fontMetrics();
    if (shouldShowPlaceholder())
        return std::max(metrics.boundingRect(placeholder_).height(), metrics.height());
    // -1 marks the height as unknown; finishChange(), setPreedit() and a change of font set it
    // back to that.
    if (textHeight_ < 0)
        textHeight_ = inkHeight_.height(metrics, text_, preedit_);
    return textHeight_;
}

void TEdit::drawPlaceholder(QPainter &painter, const QRect &line) const
{
    if (placeholder_.isEmpty())
        return;
    const Qt::LayoutDirection direction = placeholder_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    painter.save();
    painter.setPen(palette().placeholderText().color());
    painter.setLayoutDirection(direction);
    painter.drawText(line, QStyle::visualAlignment(direction, alignment_),
        fontMetrics().elidedText(placeholder_, Qt::ElideRight, line.width()));
    painter.restore();
}

void TEdit::scrollToCaret(int lineWidth, Qt::Alignment alignment)
{
    // The width gets one more pixel for a caret behind the last character: a text of 100 counts as
    // 101. Positions are rounded so that the scroll does not drift by fractions while typing.
    hscroll_ = horizontalScroll(
        hscroll_, std::round(layout_.cursorToX(cursor_)), std::round(layout_.naturalWidth()) + 1, lineWidth, alignment);
}

// Paints as Qt's line edit does, drawing only the part of the text in view.
void TEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    painter.setClipRect(contents);

    const QRect line = lineArea(contents);
    if (shouldShowPlaceholder())
        drawPlaceholder(painter, line);
    // Comes before topLeft is worked out, which would otherwise use the scroll from before the
    // last change.
    scrollToCaret(line.width(), QStyle::visualAlignment(direction_, alignment_));
    // A fallback font can make the layout's ascent larger than the font's own. With 18 against 14
    // the text is raised by 4, which keeps the baseline where it was.
    const QPointF topLeft = QPointF(line.topLeft()) - QPointF(hscroll_, layout_.ascent() - fontMetrics().ascent());

    painter.setPen(palette().text().color());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        QTextLayout::FormatRange selection;
        selection.start = selectionStart();
        selection.length = selectionLength();
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    layout_.draw(painter, topLeft, contents, selections);
    // caretVisible_ says whether a caret is wanted at all and caretOn_ is the phase of its blink;
    // a read-only edit or an input method that hides it overrules both.
    if (caretVisible_ && caretOn_ && !readOnly_ && !hideCaret_) {
        const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
        layout_.drawCursor(painter, topLeft, cursor_, preeditCursor_, width);
    }
}
