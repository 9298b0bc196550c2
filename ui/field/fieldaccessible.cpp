/*
 * Answers assistive tools' questions about a single-line edit and carries out their changes to it,
 * through Qt's accessible text interfaces. The methods keep nothing between calls: each asks the
 * edit afresh, so an answer fits the text as it stands then. Ranges run from a start offset up to
 * an end offset that is not part of them. Questions about the unit around an offset go through
 * offsetOrCaret, then TextBoundaries, then piece. Changes to part of the text first select a range
 * or place the caret, so they also move the user's own caret and selection.
 */
#include "fieldaccessible.h"

#include "textboundaries.h"

#include "tedit.h"

#include <QFontMetrics>

namespace {

// An assistive tool asks for "the caret" with this offset.
constexpr int caretOffset = -2;

// Hands a range back in the form Qt's interface wants: the text itself, with both offsets written
// through the pointers, which must not be null. The range 2 to 5 of "abcdef" gives "cde", 2 and 5.
QString piece(const QString &text, TextBoundaries::Range range, int *startOffset, int *endOffset)
{
    *startOffset = range.start;
    *endOffset = range.end;
    return text.mid(range.start, range.end - range.start);
}

} // namespace

FieldAccessible::FieldAccessible(TEdit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
    // The signals are named in text, so the compiler does not notice when one is renamed in the
    // edit.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

TEdit *FieldAccessible::lineEdit() const { return static_cast<TEdit *>(widget()); }

// Only -2 is replaced; any other offset, negative or past the end, goes on as it is to
// TextBoundaries.
int FieldAccessible::offsetOrCaret(int offset) const
{
    return offset == caretOffset ? lineEdit()->cursorPosition() : offset;
}

QString FieldAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return lineEdit()->text();
    QString result = QAccessibleWidget::text(t);
    // The placeholder serves as the description only where the base class has none to give.
    if (result.isEmpty() && t == QAccessible::Description)
        result = lineEdit()->placeholderText();
    return result;
}

void FieldAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Value)
        lineEdit()->setText(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State FieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (lineEdit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

void *FieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each cast must come before the pointer turns into void *: the interfaces are separate bases
    // at addresses of their own, and a plain this would point the caller at the wrong one.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void FieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Both offsets are 0 by now, which is the answer for an index other than 0 or when nothing is
    // selected.
    if (selectionIndex != 0 || !lineEdit()->hasSelectedText())
        return;
    *startOffset = lineEdit()->selectionStart();
    *endOffset = lineEdit()->selectionEnd();
}

int FieldAccessible::selectionCount() const { return lineEdit()->hasSelectedText() ? 1 : 0; }

// The edit has a single selection, so adding one replaces the one there was.
void FieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void FieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        lineEdit()->deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The edit takes a start and a length: offsets 2 and 5 become setSelection(2, 3).
    if (selectionIndex == 0)
        lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int FieldAccessible::cursorPosition() const { return lineEdit()->cursorPosition(); }

void FieldAccessible::setCursorPosition(int position) { lineEdit()->setCursorPosition(position); }

QString FieldAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return QString();
    return lineEdit()->text().mid(startOffset, endOffset - startOffset);
}

QString FieldAccessible::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    const QString text = lineEdit()->text();
    return piece(text, TextBoundaries::before(text, offsetOrCaret(offset), boundaryType), startOffset, endOffset);
}

QString FieldAccessible::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    const QString text = lineEdit()->text();
    return piece(text, TextBoundaries::after(text, offsetOrCaret(offset), boundaryType), startOffset, endOffset);
}

QString FieldAccessible::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    const QString text = lineEdit()->text();
    return piece(text, TextBoundaries::at(text, offsetOrCaret(offset), boundaryType), startOffset, endOffset);
}

int FieldAccessible::characterCount() const { return int(lineEdit()->text().size()); }

// The caret's rectangle is the one place on screen that the edit tells;
// every other character is measured from it along the text.
QRect FieldAccessible::characterRect(int offset) const
{
    const QString text = lineEdit()->text();
    // The offset just past the last character is a place for the caret but holds no character, so
    // it gets an empty rectangle too.
    if (offset < 0 || offset >= text.size())
        return QRect();
    TEdit *edit = lineEdit();
    const QFontMetrics metrics(edit->font());
    const int caret = edit->cursorPosition();
    const QRect caretRect = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the caret at 4, character 6 starts the width of characters 4 and 5 to its right, and
    // character 2 the width of characters 2 and 3 to its left.
    const int left = offset >= caret ? caretRect.left() + metrics.horizontalAdvance(text.mid(caret, offset - caret))
                                     : caretRect.left() - metrics.horizontalAdvance(text.mid(offset, caret - offset));
    const QRect local(left, caretRect.top(), metrics.horizontalAdvance(text.at(offset)), caretRect.height());
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int FieldAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = lineEdit()->mapFromGlobal(point);
    return lineEdit()->rect().contains(local) ? lineEdit()->cursorPositionAt(local) : -1;
}

void FieldAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end comes first so that the last move is to the start, which is where the caret stays.
    lineEdit()->setCursorPosition(endIndex);
    lineEdit()->setCursorPosition(startIndex);
}

// The text has one look throughout: one run of no attributes, which readers
// walk to build the line they speak.
QString FieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void FieldAccessible::deleteText(int startOffset, int endOffset)
{
    lineEdit()->setSelection(startOffset, endOffset - startOffset);
    lineEdit()->del();
}

void FieldAccessible::insertText(int offset, const QString &text)
{
    lineEdit()->setCursorPosition(offset);
    lineEdit()->insert(text);
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    lineEdit()->setSelection(startOffset, endOffset - startOffset);
    // Inserting over the selection takes the old range out and puts the new text in with one call:
    // "x" over 1 to 3 of "abcd" leaves "axd".
    lineEdit()->insert(text);
}
