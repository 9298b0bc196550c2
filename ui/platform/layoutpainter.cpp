#include "layoutpainter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A line this much wider than the clip is drawn piece by piece.
constexpr qreal longLineFactor = 4;
// Characters drawn beyond each side of the clip, for glyphs whose ink
// reaches past their advance.
constexpr int overhang = 4;

// The largest coordinate Qt's text layout holds, where it extends the
// unselected text's clip to the right.
constexpr qreal layoutCoordinateLimit = std::numeric_limits<int>::max() / 256.0;

bool isLong(const QTextLine &line, const QRectF &clip)
{
    return line.naturalTextWidth() > longLineFactor * std::max<qreal>(clip.width(), 1);
}

// The characters of a line drawn at the origin whose glyphs can show in the
// clip, with a few beside it for ink that reaches past a glyph's advance.
struct CharacterRange {
    int from, to; // to is one past
};

CharacterRange visibleCharacters(const QTextLine &line, const QPointF &origin, const QRectF &clip)
{
    const int start = line.textStart(), end = line.textStart() + line.textLength();
    const int from = line.xToCursor(clip.left() - origin.x(), QTextLine::CursorBetweenCharacters);
    const int to = line.xToCursor(clip.right() - origin.x(), QTextLine::CursorBetweenCharacters);
    return {std::max(start, std::min(from, to) - overhang), std::min(end, std::max(from, to) + overhang)};
}

struct LineRange {
    int first, last; // last is one past
};

// The lines QTextLayout::draw takes for a clip: from the last line wholly
// above it, as Qt's does, to the last that starts inside it.
LineRange linesInClip(const QTextLayout &layout, const QPointF &origin, const QRectF &clip)
{
    const qreal top = clip.top() - origin.y(), bottom = top + clip.height();
    LineRange range{0, layout.lineCount()};
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.y() > bottom) {
            range.last = i;
            break;
        }
        if (line.y() + line.height() < top)
            range.first = i;
    }
    return range;
}

bool hasLongLine(const QTextLayout &layout, LineRange lines, const QRectF &clip)
{
    for (int i = lines.first; i < lines.last; ++i)
        if (isLong(layout.lineAt(i), clip))
            return true;
    return false;
}

void drawVisibleGlyphs(
    QPainter &painter, const QTextLayout &layout, LineRange lines, const QPointF &origin, const QRectF &clip)
{
    for (int i = lines.first; i < lines.last; ++i) {
        const CharacterRange range = visibleCharacters(layout.lineAt(i), origin, clip);
        const QList<QGlyphRun> runs = layout.glyphRuns(range.from, range.to - range.from);
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(origin, run);
    }
}

// The part of a line that a selection covers, as Qt's layout marks it: a
// line the selection starts or ends in from the selected text, set on whole
// pixels; a line it runs through whole; and past the paragraph's end, a
// sliver for the line break.
void addSelectedPart(QPainterPath &region, const QTextLine &line, bool lastInParagraph, const QPointF &origin,
    const QTextLayout::FormatRange &selection, const QRectF &clip)
{
    const int start = line.textStart(), length = line.textLength() + (lastInParagraph ? 1 : 0);
    const int selectionEnd = selection.start + selection.length;
    if (start > selectionEnd || start + length <= selection.start)
        return;
    const bool startsInLine = start <= selection.start;
    const bool endsInLine = selectionEnd < start + length;
    const QRectF natural = line.naturalTextRect().translated(origin);
    if (line.textLength() && (startsInLine || endsInLine)) {
        const qreal left = line.cursorToX(std::max(selection.start, start));
        const qreal right = line.cursorToX(std::min(selectionEnd, start + line.textLength()));
        const QRectF part = QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height()) & natural;
        region.addRect(QRectF(part.toAlignedRect()) & clip);
    } else {
        region.addRect(natural & clip);
    }
    if (!endsInLine && lastInParagraph)
        region.addRect(QRectF(natural.right(), natural.top(), natural.height() / 4, natural.height()) & clip);
}

QPainterPath selectedRegion(const QTextLayout &layout, LineRange lines, const QPointF &origin,
    const QTextLayout::FormatRange &selection, const QRectF &clip)
{
    QPainterPath region;
    region.setFillRule(Qt::WindingFill);
    for (int i = lines.first; i < lines.last; ++i)
        addSelectedPart(region, layout.lineAt(i), i == layout.lineCount() - 1, origin, selection, clip);
    return region;
}

// Each selection's background and text, then the rest of the text outside
// the selections, in the order and with the clips Qt's layout uses.
void drawPieceByPiece(QPainter &painter, const QTextLayout &layout, LineRange lines, const QPointF &origin,
    const QList<QTextLayout::FormatRange> &selections, const QRectF &clip)
{
    QPainterPath excluded;
    for (const QTextLayout::FormatRange &selection : selections) {
        const QPainterPath region = selectedRegion(layout, lines, origin, selection, clip);
        painter.save();
        painter.setPen(selection.format.penProperty(QTextFormat::OutlinePen));
        painter.setBrush(selection.format.brushProperty(QTextFormat::BackgroundBrush));
        painter.drawPath(region);
        painter.restore();
        painter.save();
        painter.setClipPath(region, Qt::IntersectClip);
        const bool coloured = selection.format.foreground().style() != Qt::NoBrush;
        if (coloured)
            painter.setPen(QPen(selection.format.foreground(), 0));
        drawVisibleGlyphs(painter, layout, lines, origin, clip);
        painter.restore();
        if (coloured)
            excluded += region;
    }
    painter.save();
    if (!excluded.isEmpty()) {
        QRectF bounds = layout.boundingRect().translated(origin);
        bounds.setRight(layoutCoordinateLimit);
        QPainterPath rest;
        rest.addRect(bounds.intersected(clip));
        painter.setClipPath(rest - excluded, Qt::IntersectClip);
    }
    drawVisibleGlyphs(painter, layout, lines, origin, clip);
    painter.restore();
}

} // namespace

bool hasLongLineInClip(const QTextLayout &layout, const QPointF &position, const QRectF &clip)
{
    return hasLongLine(layout, linesInClip(layout, position + layout.position(), clip), clip);
}

void drawLayoutInClip(QPainter &painter, const QTextLayout &layout, const QPointF &position,
    const QList<QTextLayout::FormatRange> &selections, const QRectF &clip)
{
    const QPointF origin = position + layout.position();
    const LineRange lines = linesInClip(layout, origin, clip);
    if (hasLongLine(layout, lines, clip))
        drawPieceByPiece(painter, layout, lines, origin, selections, clip);
    else
        layout.draw(&painter, position, selections, clip);
}
