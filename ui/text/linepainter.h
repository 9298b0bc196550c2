#pragma once

#include <QList>
#include <QTextLayout>

#include <vector>

class LineLayoutPrivate;
class QPainter;
class QPainterPath;
class QPointF;
class QRectF;

// Draws a line laid out in pieces: the pieces whose ink meets the clip, each
// with its part of the selections, so that the line shows as Qt's one layout
// of it would, and the caret with the arrow Qt draws in a line of both
// directions.
class LinePainter {
public:
    explicit LinePainter(const LineLayoutPrivate &line)
        : m_line(line)
    {
    }

    // Draws what of the line meets the clip, with the line's top left at the
    // position, and the selection in its colours.
    void draw(QPainter &painter, const QPointF &position, const QRectF &clip,
        const QList<QTextLayout::FormatRange> &selections) const;
    // Draws the caret before the position's character, or at the preedit
    // text's own caret offset.
    void drawCursor(QPainter &painter, const QPointF &position, int cursor, int preeditCursor, int width) const;

private:
    std::vector<int> piecesInView(const QPointF &position, const QRectF &clip) const;
    void drawPieces(QPainter &painter, const QPointF &position, const QRectF &clip, const std::vector<int> &pieces,
        const QList<QTextLayout::FormatRange> &selections, const QRectF *lineBounds = nullptr) const;
    QRectF lineBounds(const QPointF &position) const;
    QList<QTextLayout::FormatRange> localSelections(int index, const QList<QTextLayout::FormatRange> &selections) const;
    QPainterPath selectedArea(int index, const QList<QTextLayout::FormatRange> &local, const QPointF &position,
        const QRectF &lineBounds) const;

    const LineLayoutPrivate &m_line;
};
