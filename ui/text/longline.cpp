// LongLine: the pieces' layouts, their measures, and the queries and
// drawing that find a piece by its x or its text.

#include "longline.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Pieces drawn beyond each side of the clip, for ink past a glyph's advance.
constexpr int overhangPieces = 1;
// The width pieces but the last are laid out at, wider than any piece:
// nothing but the piece's end ends its line.
constexpr qreal pieceWidth = 1e7;
// The gap between a lead line and the clip, as in a chunk.
constexpr qreal hiddenLineGap = 1;

} // namespace

LongLine::LongLine(int cleanFrom, int start, int end, std::vector<int> runStarts, int layoutEnd)
    : m_cleanFrom(cleanFrom)
    , m_layoutEnd(layoutEnd)
{
    m_bounds.reserve(runStarts.size() + 2);
    m_bounds.push_back(start);
    for (const int runStart : runStarts)
        if (runStart > start && runStart < end)
            m_bounds.push_back(runStart);
    m_bounds.push_back(end);
    m_x.assign(1, 0);
}

// The first piece from the clean place, led up to the line's start; the
// last on to where the whole layout's run after the next word starts.
ParagraphChunk LongLine::chunkOf(int piece) const
{
    ParagraphChunk chunk;
    chunk.from = piece == 0 ? m_cleanFrom : m_bounds[size_t(piece)];
    chunk.linesFrom = m_bounds[size_t(piece)];
    chunk.to = piece == pieceCount() - 1 ? m_layoutEnd : m_bounds[size_t(piece) + 1];
    return chunk;
}

QTextLayout &LongLine::layoutOf(const Source &source, int piece)
{
    if (QTextLayout *kept = m_shaped.find(piece))
        return *kept;
    ParagraphChunk chunk = chunkOf(piece);
    ParagraphChunk::Shape shape = source.shape;
    shape.lineWidth = piece == pieceCount() - 1 ? 0 : pieceWidth;
    shape.fitsFirstLine = piece == pieceCount() - 1;
    chunk.findLead(source.text, shape);
    std::unique_ptr<QTextLayout> layout = chunk.layOut(source.text, shape, hasNextLine(piece) ? 2 : 1);
    return m_shaped.keep(piece, std::move(layout));
}

// The last piece's layout holds the next line too, so that the line's
// selection runs on past its end as in the whole paragraph.
bool LongLine::hasNextLine(int piece) const { return piece == pieceCount() - 1 && m_layoutEnd > end(); }

QTextLine LongLine::lineOf(const Source &source, int piece)
{
    const ParagraphChunk chunk = chunkOf(piece);
    return layoutOf(source, piece).lineAt(chunk.linesFrom > chunk.from ? 1 : 0);
}

qreal LongLine::height(const Source &source) { return lineOf(source, 0).height(); }

// A piece's advance places the next; the last one's width, with its last
// glyph's bearing, ends the line.
bool LongLine::measureMore(const Source &source)
{
    if (isMeasured())
        return false;
    const QTextLine line = lineOf(source, m_measured);
    m_x.push_back(m_x.back() + line.horizontalAdvance());
    if (m_measured == pieceCount() - 1)
        m_lastWidth = line.naturalTextWidth();
    ++m_measured;
    return !isMeasured();
}

void LongLine::measureTo(const Source &source, int piece)
{
    while (m_measured <= piece && measureMore(source)) {}
}

qreal LongLine::naturalWidth() const
{
    if (isMeasured())
        return m_x[m_x.size() - 2] + m_lastWidth;
    const int measuredTo = m_bounds[size_t(m_measured)];
    const qreal perCharacter = measuredTo > start() ? m_x.back() / (measuredTo - start()) : 0;
    return m_x.back() + perCharacter * (end() - measuredTo);
}

int LongLine::pieceOf(int position) const
{
    const auto after = std::upper_bound(m_bounds.begin(), m_bounds.end(), position);
    return std::clamp(int(after - m_bounds.begin()) - 1, 0, pieceCount() - 1);
}

int LongLine::pieceAtX(const Source &source, qreal x)
{
    while (!isMeasured() && m_x.back() <= x)
        measureMore(source);
    const auto after = std::upper_bound(m_x.begin(), m_x.begin() + m_measured + 1, x);
    return std::clamp(int(after - m_x.begin()) - 1, 0, pieceCount() - 1);
}

qreal LongLine::cursorToX(const Source &source, int position)
{
    const int piece = pieceOf(position);
    measureTo(source, piece);
    const qreal x = m_x[size_t(piece)] + lineOf(source, piece).cursorToX(position - chunkOf(piece).from);
    // As QTextLine::cursorToX keeps within a wrapping line's width.
    const bool wraps = source.shape.option.wrapMode() != QTextOption::NoWrap;
    return wraps ? std::min(x, source.shape.lineWidth) : x;
}

int LongLine::xToCursor(const Source &source, qreal x, QTextLine::CursorPosition mode)
{
    const int piece = pieceAtX(source, x);
    return chunkOf(piece).from + lineOf(source, piece).xToCursor(x - m_x[size_t(piece)], mode);
}

// Places a lead line just above the clip and a next line just below it.
void LongLine::hideOtherLines(QTextLayout &layout, bool led, const QRectF &clip) const
{
    if (led) {
        QTextLine lead = layout.lineAt(0);
        lead.setPosition(QPointF(0, std::min<qreal>(0, std::floor(clip.top())) - lead.height() - hiddenLineGap));
    }
    const int own = led ? 1 : 0;
    if (layout.lineCount() > own + 1) {
        const QTextLine line = layout.lineAt(own);
        layout.lineAt(own + 1).setPosition(
            QPointF(0, std::max(line.height(), std::ceil(clip.bottom())) + hiddenLineGap));
    }
}

// The pieces under the clip, each layout placed at its x, its lead line out
// and next line out of sight; the selections moved into its text, ending at
// its own end but at the line's, so that only the line's end shows the
// paragraph's.
void LongLine::draw(const Source &source, QPainter &painter, const QPointF &position, const QRectF &clip,
    const QList<QTextLayout::FormatRange> &selections)
{
    const int first = std::max(0, pieceAtX(source, clip.left() - position.x()) - overhangPieces);
    const int last = std::min(pieceCount() - 1, pieceAtX(source, clip.right() - position.x()) + overhangPieces);
    for (int piece = first; piece <= last; ++piece) {
        measureTo(source, piece);
        const ParagraphChunk chunk = chunkOf(piece);
        const int pieceEnd = hasNextLine(piece) ? chunk.to : m_bounds[size_t(piece) + 1];
        const bool endsParagraph = pieceEnd == source.text.size();
        QList<QTextLayout::FormatRange> moved;
        for (QTextLayout::FormatRange range : selections) {
            const int from = std::max(range.start, chunk.linesFrom) - chunk.from;
            const int to =
                int(std::min<qint64>(qint64(range.start) + range.length, pieceEnd + (endsParagraph ? 1 : 0))) -
                chunk.from;
            if (to <= from)
                continue;
            range.start = from;
            range.length = to - from;
            moved.append(range);
        }
        QTextLayout &layout = layoutOf(source, piece);
        const QPointF origin = position + QPointF(m_x[size_t(piece)], 0);
        hideOtherLines(layout, chunk.linesFrom > chunk.from, clip.translated(-origin));
        layout.draw(&painter, origin, moved, clip);
    }
}
