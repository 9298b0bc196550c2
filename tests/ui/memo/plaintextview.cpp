/*
 * Answers where characters and lines of m_document stand by asking m_twin, a plain-text edit that
 * lays out the same text. Text and caret pass from the document to the twin through sync(), never
 * back. After an edit made directly on the document, sync() must run before a place is asked for,
 * or the answer belongs to the old text.
 */
#include "plaintextview.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

PlainTextView::PlainTextView() = default;

void PlainTextView::sync()
{
    const QString text = m_document.rawText();
    // Setting the text drops the twin's undo history, so it is done only on a change, and before
    // the caret, whose position may exist only in the new text.
    if (text != m_synced) {
        m_twin.setPlainText(text);
        m_synced = text;
    }
    QTextCursor cursor = twinCursor(m_document.anchor());
    cursor.setPosition(m_document.position(), QTextCursor::KeepAnchor);
    m_twin.setTextCursor(cursor);
}

// A separate cursor, so moving it leaves the twin's visible caret alone.
QTextCursor PlainTextView::twinCursor(int position) const
{
    QTextCursor cursor(m_twin.document());
    cursor.setPosition(position);
    return cursor;
}

// The cell QAccessibleTextWidget::characterRect builds from the line, placed
// where the twin draws the block.
QRect PlainTextView::characterRect(int position) const
{
    const QTextBlock block = m_twin.document()->findBlock(position);
    const QTextLayout *layout = block.layout();
    const int offset = position - block.position();
    const QTextLine line = layout->lineForTextPosition(offset);
    if (!line.isValid())
        return QRect();
    const QFontMetrics metrics(m_twin.font());
    const QString character = block.text().mid(offset, 1);
    const QPointF origin = m_twin.blockBoundingGeometry(block).translated(m_twin.contentOffset()).topLeft();
    // The cell's bottom is the line's baseline plus the font's descent. With y 0, ascent 14,
    // descent 3 and height 15 its top is 2, so a taller line leaves its spare room above.
    return QRect(int(origin.x() + line.cursorToX(offset)),
        int(origin.y() + line.y() + line.ascent() + metrics.descent() - metrics.height()),
        metrics.horizontalAdvance(character.isEmpty() ? QStringLiteral("\n") : character), metrics.height());
}

int PlainTextView::positionAt(const QPoint &viewportPoint) const
{
    return m_twin.cursorForPosition(viewportPoint).position();
}

int PlainTextView::lineStart(int position) const
{
    QTextCursor cursor = twinCursor(position);
    cursor.movePosition(QTextCursor::StartOfLine);
    return cursor.position();
}

int PlainTextView::lineEnd(int position) const
{
    QTextCursor cursor = twinCursor(position);
    cursor.movePosition(QTextCursor::EndOfLine);
    return cursor.position();
}

void PlainTextView::setSelection(int anchor, int position)
{
    m_document.setPosition(anchor);
    m_document.setPosition(position, QTextCursor::KeepAnchor);
    sync();
}

// Scrolls the twin to the block's first line where the block is not in view.
void PlainTextView::ensureVisible(int position)
{
    const QTextBlock block = m_twin.document()->findBlock(position);
    const QRectF shown = m_twin.blockBoundingGeometry(block).translated(m_twin.contentOffset());
    // A block cut off at either edge counts as out of view. The scroll bar counts lines, not
    // pixels, so a line number serves as its value.
    if (shown.top() < 0 || shown.bottom() > m_twin.viewport()->height())
        m_twin.verticalScrollBar()->setValue(block.firstLineNumber());
}
