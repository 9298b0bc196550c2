#include "tmemo.h"

#include "bidiruns.h"
#include "layoutpainter.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

// Qt keeps line breaks as paragraph separators inside a document, and a
// break typed with Shift+Return as a line separator; its own plain text
// gives both as line breaks (QTextDocument::toPlainText).
QString withLineBreaks(QString text)
{
    const auto isBreak = [](QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; };
    std::replace_if(text.begin(), text.end(), isBreak, QChar(u'\n')); // one pass over a text of megabytes
    return text;
}

// The parts of a paragraph that the edit's selections cover, as its own
// painting takes them.
QList<QTextLayout::FormatRange> blockSelections(
    const QAbstractTextDocumentLayout::PaintContext &context, const QTextBlock &block)
{
    QList<QTextLayout::FormatRange> selections;
    const int position = block.position(), length = block.length();
    for (const QAbstractTextDocumentLayout::Selection &range : context.selections) {
        const int start = range.cursor.selectionStart() - position;
        const int end = range.cursor.selectionEnd() - position;
        if (start < length && end > 0 && end > start) {
            selections.append({start, end - start, range.format});
        } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection) &&
            block.contains(range.cursor.position())) {
            const QTextLine line = block.layout()->lineForTextPosition(range.cursor.position() - position);
            const int lineLength = line.textLength() + (line.textStart() + line.textLength() == length - 1 ? 1 : 0);
            selections.append({line.textStart(), lineLength, range.format});
        }
    }
    return selections;
}

} // namespace

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString TMemo::selectedPlainText() const { return withLineBreaks(textCursor().selectedText()); }

QString TMemo::wholePlainText() const { return withLineBreaks(document()->toRawText()); }

void TMemo::selectWholeText()
{
    selectAll();
    // An empty text selects nothing, and leaves the primary selection to
    // whoever holds it (QWidgetTextControlPrivate::setClipboardSelection).
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && textCursor().hasSelection())
        clipboard->setText(selectedPlainText(), QClipboard::Selection);
}

void TMemo::appendLines(QStringList lines)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    bool intoFirstBlock = document()->isEmpty();
    cursor.beginEditBlock();
    for (QString &line : lines) {
        if (!intoFirstBlock)
            cursor.insertBlock();
        cursor.insertText(line);
        line = QString();
        cursor.block().layout()->setCacheEnabled(true);
        intoFirstBlock = false;
    }
    cursor.endEditBlock();
    setTextCursor(QTextCursor(document()->lastBlock()));
}

QMimeData *TMemo::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedPlainText());
    return data;
}

void TMemo::paintEvent(QPaintEvent *event)
{
    if (hasLongLineIn(event->rect()))
        paintWithLongLines(event->rect());
    else
        QPlainTextEdit::paintEvent(event);
}

bool TMemo::hasLongLineIn(const QRect &area) const
{
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && bounds.bottom() >= area.top() && bounds.top() <= area.bottom() &&
            hasLongLineInClip(*block.layout(), offset, area) && readsOneWay(block))
            return true;
        offset.ry() += bounds.height();
        if (offset.y() > viewport()->height())
            break;
    }
    return false;
}

// Paints as Qt's plain-text edit does, block by block, with the selection,
// the caret and the empty space below the text; a plain-text document has no
// block backgrounds and, holding text, shows no placeholder.
void TMemo::paintWithLongLines(const QRect &area)
{
    QPainter painter(viewport());
    QPointF offset = contentOffset();
    QRect clip = area;
    const qreal documentWidth = document()->documentLayout()->documentSize().width();
    painter.setBrushOrigin(offset);
    const int rightmost = int(offset.x() + std::max<qreal>(viewport()->width(), documentWidth) -
        document()->documentMargin() + cursorWidth());
    clip.setRight(std::min(clip.right(), rightmost));
    painter.setClipRect(clip);

    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());
    const bool showsCaret = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QTextBlock block = firstVisibleBlock();
    for (; block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && bounds.bottom() >= clip.top() && bounds.top() <= clip.bottom()) {
            QTextLayout *layout = block.layout();
            QList<QTextLayout::FormatRange> selections = blockSelections(context, block);
            const int caret = context.cursorPosition - block.position();
            const bool caretHere = showsCaret && caret >= 0 && caret < block.length();
            const bool caretAsBlock = caretHere && overwriteMode() && caret != block.length() - 1;
            if (caretAsBlock) {
                QTextCharFormat inverted;
                inverted.setForeground(palette().base());
                inverted.setBackground(palette().text());
                selections.append({caret, 1, inverted});
            }
            if (readsOneWay(block))
                drawLayoutInClip(painter, *layout, offset, selections, clip);
            else
                layout->draw(&painter, offset, selections, clip);
            const bool composing = !isReadOnly() && context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty();
            if ((caretHere && !caretAsBlock) || composing) {
                const int at = composing ? layout->preeditAreaPosition() - (context.cursorPosition + 2) : caret;
                layout->drawCursor(&painter, offset, at, cursorWidth());
            }
        }
        offset.ry() += bounds.height();
        if (offset.y() > viewport()->height())
            break;
    }
    if (backgroundVisible() && !block.isValid() && offset.y() <= clip.bottom() &&
        (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->minimum()))
        painter.fillRect(QRect(QPoint(clip.left(), int(offset.y())), clip.bottomRight()), palette().window());
}

// A document's paragraph lays out text its layout does not hold, which the
// drawing in view cannot look at: a paragraph with a character that may
// read right to left, a direction control or a character of two code units
// (whose glyphs QTextLine::xToCursor, past a line's end, leaves out) is
// drawn whole by Qt.
bool TMemo::readsOneWay(const QTextBlock &block) const
{
    if (m_oneWay.blockNumber != block.blockNumber() || m_oneWay.revision != block.revision()) {
        const QString text = block.text();
        m_oneWay = {block.blockNumber(), block.revision(),
            std::none_of(text.begin(), text.end(), [](QChar c) { return BidiRuns::mayBeDirectional(c.unicode()); })};
    }
    return m_oneWay.oneWay;
}
