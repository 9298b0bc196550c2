// The drawing of a laid-out paragraph in its clip, with the selections as
// Qt's layout draws them, for lines far wider than the clip.

#include "layoutpainter.h"

#include "bidiruns.h"
#include "shapingruns.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLine>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

namespace {

// A line this much wider than the clip is drawn piece by piece.
constexpr qreal longLineFactor = 4;
// Characters drawn beyond each side of the clip, for glyphs whose ink
// reaches past their advance.
constexpr int overhang = 4;
// Pixels between the points of the clip looked up in a line of both
// directions, less than a glyph.
constexpr qreal sampleDistance = 3;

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

// Whether the line may order some of its characters right to left: in a
// right-to-left paragraph any may be, as its blanks and tabs read right to
// left around a run of the other direction.
bool mayReorder(const QTextLayout &layout, const QTextLine &line)
{
    if (layout.textOption().textDirection() == Qt::RightToLeft)
        return true;
    const QStringView text = QStringView(layout.text()).mid(line.textStart(), line.textLength());
    return std::any_of(text.begin(), text.end(), [](QChar c) { return BidiRuns::mayBeDirectional(c.unicode()); });
}

// A line of one direction shows one stretch of its characters in the clip;
// a line of both may show several far apart, each found where the clip's
// points, a few pixels apart, land in the text.
QList<CharacterRange> visibleCharacters(
    const QTextLayout &layout, const QTextLine &line, const QPointF &origin, const QRectF &clip)
{
    const int start = line.textStart(), end = line.textStart() + line.textLength();
    const auto at = [&](qreal x) { return line.xToCursor(x - origin.x(), QTextLine::CursorBetweenCharacters); };
    const int left = at(clip.left()), right = at(clip.right());
    if (!mayReorder(layout, line))
        return {{std::max(start, std::min(left, right) - overhang), std::min(end, std::max(left, right) + overhang)}};
    std::vector<int> positions{left, right};
    for (qreal x = clip.left() + sampleDistance; x < clip.right(); x += sampleDistance)
        positions.push_back(at(x));
    std::sort(positions.begin(), positions.end());
    QList<CharacterRange> ranges;
    for (const int position : positions) {
        if (ranges.isEmpty() || position - overhang > ranges.last().to)
            ranges.append({std::max(start, position - overhang), position + overhang});
        else
            ranges.last().to = position + overhang;
    }
    for (CharacterRange &range : ranges)
        range.to = std::min(end, range.to);
    return ranges;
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

// The glyphs drawn so far in a line, by font.
using DrawnGlyphs = QList<QPair<QRawFont, std::set<std::tuple<quint32, qreal, qreal>>>>;

// Adds a run's glyphs to those given.
void addGlyphs(DrawnGlyphs &glyphs, const QGlyphRun &run)
{
    auto font =
        std::find_if(glyphs.begin(), glyphs.end(), [&](const auto &entry) { return entry.first == run.rawFont(); });
    if (font == glyphs.end())
        font = glyphs.insert(glyphs.end(), {run.rawFont(), {}});
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i)
        font->second.insert({indexes[i], positions[i].x(), positions[i].y()});
}

// The glyphs of a run that are not among the given ones.
QGlyphRun withoutGlyphs(const QGlyphRun &run, const DrawnGlyphs &glyphs)
{
    const auto font =
        std::find_if(glyphs.begin(), glyphs.end(), [&](const auto &entry) { return entry.first == run.rawFont(); });
    if (font == glyphs.end())
        return run;
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QList<quint32> keptIndexes;
    QList<QPointF> keptPositions;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (font->second.count({indexes[i], positions[i].x(), positions[i].y()}))
            continue;
        keptIndexes.append(indexes[i]);
        keptPositions.append(positions[i]);
    }
    QGlyphRun kept = run;
    kept.setGlyphIndexes(keptIndexes);
    kept.setPositions(keptPositions);
    return kept;
}

// The glyphs of a run not drawn yet: ranges of a line that meet inside one
// character (an emoji sequence, a base with its marks, a ligature) each get
// all of its glyphs from QTextLayout::glyphRuns, and a glyph drawn twice
// would show darker.
QGlyphRun undrawnPart(const QGlyphRun &run, DrawnGlyphs &drawn)
{
    const QGlyphRun undrawn = withoutGlyphs(run, drawn);
    addGlyphs(drawn, undrawn);
    return undrawn;
}

// Whether the characters either side of the position share a glyph: a
// character of several (an emoji sequence, a base and its marks) or a
// ligature, whose glyphs QTextLayout::glyphRuns gives for each part of it.
bool sharesAGlyph(const QTextLayout &layout, int position)
{
    DrawnGlyphs before;
    for (const QGlyphRun &run : layout.glyphRuns(position - 1, 1))
        addGlyphs(before, run);
    for (const QGlyphRun &run : layout.glyphRuns(position, 1))
        if (withoutGlyphs(run, before).glyphIndexes().size() < run.glyphIndexes().size())
            return true;
    return false;
}

// The glyphs of the characters from one position to another, placed where
// QTextLayout::draw draws them. QTextLine::glyphRuns places the glyphs of a
// range that ends inside a right-to-left run apart from there, a fraction
// of a pixel or more (qtbase 6.4 moves them by the advances past the range,
// counted from the cluster of the run's last character); a range that ends
// where its runs end is placed right. So in a line that may read right to
// left the range reaches on as far as a run reaches (Qt's length of a run),
// less the glyphs of its part beyond the characters.
QList<QGlyphRun> glyphRunsOf(const QTextLayout &layout, const QTextLine &line, int from, int to)
{
    if (!mayReorder(layout, line))
        return layout.glyphRuns(from, to - from);
    // The part beyond starts where it shares no glyph with the characters
    // asked for, so that taking its glyphs away leaves theirs.
    constexpr int furthest = 64;
    const int lineEnd = line.textStart() + line.textLength();
    for (int steps = 0; steps < furthest && to > from && to < lineEnd && sharesAGlyph(layout, to); ++steps)
        ++to;
    const int end = int(std::min<qint64>(lineEnd, qint64(to) + ShapingRuns::qtShapingLength));
    QList<QGlyphRun> runs = layout.glyphRuns(from, std::max(to, end) - from);
    if (to >= end)
        return runs;
    DrawnGlyphs beyond;
    for (const QGlyphRun &run : layout.glyphRuns(to, end - to))
        addGlyphs(beyond, run);
    for (QGlyphRun &run : runs)
        run = withoutGlyphs(run, beyond);
    return runs;
}

// The glyphs of the characters in view, of those within the given range.
void drawVisibleGlyphs(QPainter &painter, const QTextLayout &layout, LineRange lines, const QPointF &origin,
    const QRectF &clip, CharacterRange within = {0, std::numeric_limits<int>::max()})
{
    for (int i = lines.first; i < lines.last; ++i) {
        const QList<CharacterRange> ranges = visibleCharacters(layout, layout.lineAt(i), origin, clip);
        DrawnGlyphs drawn;
        for (const CharacterRange &range : ranges) {
            const int from = std::max(range.from, within.from), to = std::min(range.to, within.to);
            if (from >= to)
                continue;
            for (const QGlyphRun &run : glyphRunsOf(layout, layout.lineAt(i), from, to)) {
                // QPainter::drawGlyphRun reads before the start of a run
                // with no glyphs (qt_draw_decoration_for_glyphs, qtbase 6.4).
                const QGlyphRun undrawn = ranges.size() == 1 ? run : undrawnPart(run, drawn);
                if (!undrawn.glyphIndexes().isEmpty())
                    painter.drawGlyphRun(origin, undrawn);
            }
        }
    }
}

// The characters of the runs Qt shapes that a selection meets: Qt's layout
// draws a selection's text run by run, each run it meets whole, under the
// selection's clip (QTextLine::draw_internal skips a run outside it, where
// the selection starts in the paragraph). A document's block lays out text
// its layout does not hold (QTextLayout::text is empty), and a text being
// composed shifts the runs; there every run is drawn.
CharacterRange runsMeeting(const QTextLayout &layout, const QTextLayout::FormatRange &selection)
{
    const QString &text = layout.text();
    if (selection.start < 0 || text.isEmpty() || !layout.preeditAreaText().isEmpty())
        return {0, std::numeric_limits<int>::max()};
    const int end = selection.start + selection.length;
    CharacterRange range{0, int(text.size())};
    for (const ShapingRuns::Start &start : ShapingRuns::of(text, 0, int(text.size()))) {
        if (start.position <= selection.start)
            range.from = start.position;
        else if (start.position >= end) {
            range.to = start.position;
            break;
        }
    }
    return range;
}

// Where the caret before the position stands along a line read left to
// right, past the line's width too: QTextLine::cursorToX keeps to the width
// of a line that wraps (qtbase 6.4), which a word too long to wrap, as a
// long address is, runs far past; Qt's own selection does not
// (QTextLineItemIterator::getSelectionBounds).
qreal caretX(const QTextLayout &layout, const QTextLine &line, int position)
{
    const qreal x = line.cursorToX(position);
    if (x < line.x() + line.width() || layout.textOption().textDirection() == Qt::RightToLeft)
        return x;
    if (position >= line.textStart() + line.textLength())
        return line.x() + line.naturalTextWidth();
    const QList<QGlyphRun> runs = line.glyphRuns(position, 1);
    return runs.isEmpty() ? x : runs.first().boundingRect().left();
}

// Where a selection's edge is drawn: at the caret's place, or, inside a
// character read left to right, as far into it as the edge is into its
// code units, as QTextEngine::offsetInLigature in qtbase 6.4 places it
// (QTextLine::cursorToX would take the character's end).
qreal selectionEdgeX(const QTextLayout &layout, const QTextLine &line, int position)
{
    if (layout.isValidCursorPosition(position))
        return caretX(layout, line, position);
    const int before = layout.previousCursorPosition(position), after = layout.nextCursorPosition(position);
    const qreal left = caretX(layout, line, before), right = caretX(layout, line, after);
    if (after <= before || right <= left)
        return caretX(layout, line, position);
    return left + (right - left) * (position - before) / (after - before);
}

// Tabs and objects, which are runs of their own without glyphs, from their
// leading edge to their trailing one. An object replacement character
// outside a document is shaped as a glyph from Qt 6.8 on
// (QTextEngine::itemize takes it as an object only where a document's
// layout has handlers for objects), and is selected as glyphs are.
void addSelectedTabsAndObjects(QPainterPath &region, const QTextLayout &layout, const QTextLine &line, int from, int to,
    const QPointF &origin, const QRectF &bounds)
{
    const QString &text = layout.text();
    for (int position = from; position < to; ++position) {
        const QChar c = text.at(position);
        if (c != u'\t' && (c != QChar::ObjectReplacementCharacter || !line.glyphRuns(position, 1).isEmpty()))
            continue;
        const qreal leading = line.cursorToX(position, QTextLine::Leading);
        const qreal trailing = line.cursorToX(position + 1, QTextLine::Trailing);
        const QRectF part = QRectF(origin.x() + std::min(leading, trailing), bounds.top(), std::abs(trailing - leading),
                                bounds.height()) &
            bounds;
        if (!part.isEmpty())
            region.addRect(QRectF(part.toAlignedRect()));
    }
}

// The selected part of each run of a line that may read in both directions,
// as addSelectedRegionsToPath in qtbase 6.4 marks it: a glyph run of the
// selected characters is bounded by QTextLineItemIterator::getSelectionBounds
// over its run, from its first selected glyph as far as they advance.
void addSelectedRuns(QPainterPath &region, const QTextLayout &layout, const QTextLine &line, int from, int to,
    const QPointF &origin, const QRectF &bounds)
{
    if (to <= from)
        return;
    addSelectedTabsAndObjects(region, layout, line, from, to, origin, bounds);
    for (const QGlyphRun &run : line.glyphRuns(from, to - from)) {
        const QRectF selected = run.boundingRect();
        const QRectF part = QRectF(origin.x() + selected.x(), bounds.top(), selected.width(), bounds.height()) & bounds;
        if (selected.width() > 0 && !part.isEmpty())
            region.addRect(QRectF(part.toAlignedRect()));
    }
}

// The part of a line that a selection covers, as Qt's layout marks it: a
// line the selection starts or ends in from the selected text, set on whole
// pixels; a line it runs through whole; and past the paragraph's end, a
// sliver for the line break.
void addSelectedPart(QPainterPath &region, const QTextLayout &layout, const QTextLine &line, bool lastInParagraph,
    const QPointF &origin, const QTextLayout::FormatRange &selection, const QRectF &clip)
{
    const int start = line.textStart(), length = line.textLength() + (lastInParagraph ? 1 : 0);
    const int selectionEnd = selection.start + selection.length;
    if (start > selectionEnd || start + length <= selection.start)
        return;
    const bool startsInLine = start <= selection.start;
    const bool endsInLine = selectionEnd < start + length;
    const QRectF natural = line.naturalTextRect().translated(origin);
    if (line.textLength() && (startsInLine || endsInLine) && mayReorder(layout, line)) {
        const int from = std::max(selection.start, start);
        const int to = std::min(selectionEnd, start + line.textLength());
        addSelectedRuns(region, layout, line, from, to, origin,
            QRectF(natural.left(), origin.y() + line.y(), natural.width(), line.height()) & clip);
    } else if (line.textLength() && (startsInLine || endsInLine)) {
        const qreal left = selectionEdgeX(layout, line, std::max(selection.start, start));
        const qreal right = selectionEdgeX(layout, line, std::min(selectionEnd, start + line.textLength()));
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
        addSelectedPart(region, layout, layout.lineAt(i), i == layout.lineCount() - 1, origin, selection, clip);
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
        drawVisibleGlyphs(painter, layout, lines, origin, clip, runsMeeting(layout, selection));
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
