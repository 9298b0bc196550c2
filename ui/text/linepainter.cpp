// LinePainter: the pieces in view drawn with their parts of the
// selections, and the caret.

#include "linepainter.h"

#include "bidiruns.h"
#include "layoutpainter.h"
#include "linelayoutprivate.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLine>

#include <algorithm>

namespace {

// The arrow `QTextLayout::drawCursor` draws at a caret in a line of both
// directions, pointing right.
void drawDirectionArrow(QPainter &painter, const QPointF &origin, const QTextLine &line, int position)
{
    constexpr int arrowExtent = 4;
    const qreal x = origin.x() + line.cursorToX(position), y = origin.y() + line.y();
    painter.drawLine(QLineF(x, y, x + arrowExtent / 2, y + arrowExtent / 2));
    painter.drawLine(QLineF(x, y + arrowExtent, x + arrowExtent / 2, y + arrowExtent / 2));
}

} // namespace

void LinePainter::draw(QPainter &painter, const QPointF &position, const QRectF &clip,
    const QList<QTextLayout::FormatRange> &selections) const
{
    m_line.updateOffsets();
    const std::vector<int> inView = piecesInView(position, clip);
    if (selections.isEmpty()) {
        drawPieces(painter, position, clip, inView, selections);
        return;
    }
    const QRectF bounds = lineBounds(position);
    if (inView.size() == 1) {
        drawPieces(painter, position, clip, inView, selections, &bounds);
        return;
    }
    // Qt's one layout paints a selection's background before any text, so
    // that ink reaching past a glyph's advance shows over the background
    // beyond it: the pieces paint their backgrounds first, under a pen and
    // a selected text that draw nothing, then their text on them.
    QList<QTextLayout::FormatRange> backgrounds = selections, texts = selections;
    for (QTextLayout::FormatRange &background : backgrounds)
        if (background.format.foreground().style() != Qt::NoBrush)
            background.format.setForeground(Qt::transparent);
    for (QTextLayout::FormatRange &text : texts)
        text.format.clearBackground();
    painter.save();
    painter.setPen(Qt::transparent);
    drawPieces(painter, position, clip, inView, backgrounds);
    painter.restore();
    drawPieces(painter, position, clip, inView, texts, &bounds);
}

// Where Qt's one layout of the line clips the text outside a selection, once
// there is one (QTextLayout::draw): its bounding rectangle, reaching right
// without end.
QRectF LinePainter::lineBounds(const QPointF &position) const
{
    constexpr qreal endless = 1e9;
    return QRectF(position.x(), position.y(), endless, m_line.maxAscent() + m_line.maxDescent());
}

// The pieces whose ink may meet the clip.
std::vector<int> LinePainter::piecesInView(const QPointF &position, const QRectF &clip) const
{
    // Ink may reach a little beyond a piece's advance.
    const qreal slack = QFontMetricsF(m_line.font()).height();
    std::vector<int> inView;
    for (int index = 0; index < m_line.pieceCount(); ++index) {
        const qreal left = position.x() + m_line.pieceX(index);
        if (left <= clip.right() + slack && left + m_line.piece(index).width >= clip.left() - slack)
            inView.push_back(index);
    }
    return inView;
}

// The piece's parts of the selections, in its layout's positions.
QList<QTextLayout::FormatRange> LinePainter::localSelections(
    int index, const QList<QTextLayout::FormatRange> &selections) const
{
    const int start = m_line.pieceStart(index), length = m_line.piece(index).length;
    QList<QTextLayout::FormatRange> local;
    for (const QTextLayout::FormatRange &selection : selections) {
        const int from = std::max(selection.start, start),
                  to = std::min(selection.start + selection.length, start + length);
        if (from >= to)
            continue;
        QTextLayout::FormatRange piece = selection;
        piece.start = m_line.toLayout(index, from - start);
        piece.length = m_line.toLayout(index, to - start) - piece.start;
        local.append(piece);
    }
    return local;
}

// Where a piece's parts of the selections lie along the line, on whole
// pixels, as Qt's one layout marks the region a selection keeps the text
// outside it from (the excluded region of `QTextLayout::draw`).
QPainterPath LinePainter::selectedArea(
    int index, const QList<QTextLayout::FormatRange> &local, const QPointF &position, const QRectF &lineBounds) const
{
    QPainterPath area;
    const QTextLine line = m_line.shaped(index).lineAt(0);
    const qreal left = position.x() + m_line.pieceX(index);
    for (const QTextLayout::FormatRange &range : local) {
        const qreal from = line.cursorToX(range.start), to = line.cursorToX(range.start + range.length);
        const QRectF part(QPointF(left + std::min(from, to), lineBounds.top()),
            QPointF(left + std::max(from, to), lineBounds.bottom()));
        area.addRect(QRectF(part.toAlignedRect()));
    }
    return area;
}

// Draws the pieces with their parts of the selections; where the line has a
// selection, a piece without any is clipped as Qt's one layout clips the
// text outside it: to the line's bounds, off what the other pieces select.
void LinePainter::drawPieces(QPainter &painter, const QPointF &position, const QRectF &clip,
    const std::vector<int> &pieces, const QList<QTextLayout::FormatRange> &selections, const QRectF *lineBounds) const
{
    const qreal ascent = m_line.maxAscent();
    std::vector<QList<QTextLayout::FormatRange>> locals;
    for (const int index : pieces)
        locals.push_back(localSelections(index, selections));
    std::vector<QPainterPath> selected(pieces.size());
    if (lineBounds)
        for (size_t i = 0; i < pieces.size(); ++i)
            selected[i] = selectedArea(pieces[i], locals[i], position, *lineBounds);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int index = pieces[i];
        const QPointF origin(position.x() + m_line.pieceX(index), position.y() + ascent - m_line.piece(index).ascent);
        const bool clipped = locals[i].isEmpty() && lineBounds;
        if (clipped) {
            QPainterPath outside;
            outside.addRect(*lineBounds);
            for (size_t other = 0; other < pieces.size(); ++other)
                outside = outside.subtracted(selected[other]);
            painter.save();
            painter.setClipPath(outside, Qt::IntersectClip);
        }
        drawLayoutInClip(painter, m_line.shaped(index), origin, locals[i], clip);
        if (clipped)
            painter.restore();
    }
}

void LinePainter::drawCursor(QPainter &painter, const QPointF &position, int cursor, int preeditCursor, int width) const
{
    const int index = m_line.caretPiece(cursor);
    const Piece &piece = m_line.piece(index);
    const int local = m_line.toLayout(index, cursor - m_line.pieceStart(index)) + std::max(0, preeditCursor);
    const QPointF origin(position.x() + m_line.pieceX(index),
        position.y() + m_line.maxAscent() - piece.ascent + m_line.maxDescent() - piece.descent);
    const QTextLayout &layout = m_line.shaped(index);
    layout.drawCursor(&painter, origin, local, width);
    // In a line of both directions Qt's layout marks the caret with an arrow
    // towards the run it is in, as `QTextLayout::drawCursor` does in qtbase
    // 6.4 wherever its text needs the bidi algorithm; a piece of such a
    // line laid out left to right without a directional character of its
    // own draws none, so the line draws it.
    if (m_line.isBidi() && piece.level % 2 == 0 && BidiRuns::countDirectional(layout.text()) == 0)
        drawDirectionArrow(painter, origin + layout.position(), layout.lineAt(0), local);
}
