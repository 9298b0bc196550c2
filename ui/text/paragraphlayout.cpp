// ParagraphLayout: the lines made chunk by chunk, and the queries and
// drawing that find a line's chunk and ask its layout.

#include "paragraphlayout.h"

#include "chunkstarts.h"
#include "layoutpainter.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The text a chunk lays out past the start of its lines at first, and at
// most, as a line too long for the first is looked for.
constexpr int chunkLength = 16 * 1024;
constexpr int longestChunk = 1024 * 1024;
// Lines at a chunk's end that its cut end may have changed.
constexpr int unsureLines = 2;
// The gap between the lines of a chunk's layout that are not its own and
// the clip, so that Qt's layout, which draws a line whose edge touches the
// clip, draws none of them.
constexpr qreal hiddenLineGap = 1;

} // namespace

ParagraphLayout::ParagraphLayout(const QString &text)
    : m_text(text)
{
    m_shape.option.setWrapMode(QTextOption::WordWrap);
    reset();
}

ParagraphLayout::~ParagraphLayout() = default;

void ParagraphLayout::setFont(const QFont &font)
{
    m_shape.font = font;
    reset();
}

void ParagraphLayout::setTextOption(const QTextOption &option)
{
    m_shape.option = option;
    reset();
}

void ParagraphLayout::setLineWidth(qreal width)
{
    m_shape.lineWidth = width;
    reset();
}

// A paragraph of automatic direction takes that of its first letter, as
// QTextEngine::isRightToLeft finds it; its chunks are laid out in it.
bool ParagraphLayout::isRightToLeft() const
{
    const Qt::LayoutDirection direction = m_shape.option.textDirection();
    return direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && m_text.isRightToLeft());
}

void ParagraphLayout::reset()
{
    m_starts = std::make_unique<ChunkStarts>(m_text, isRightToLeft());
    m_lines.clear();
    m_chunks.clear();
    m_shaped.clear();
    m_laidOutTo = 0;
    m_complete = false;
}

// The next chunk from where the lines laid out end: as long as it needs to
// hold a line whose end it can be sure of, its last lines left to the next.
bool ParagraphLayout::layOutMore()
{
    if (m_complete)
        return false;
    ParagraphChunk::Shape shape = m_shape;
    shape.option.setTextDirection(isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    Chunk chunk;
    chunk.linesFrom = m_laidOutTo;
    chunk.firstLine = lineCount();
    const int size = int(m_text.size());
    for (int length = chunkLength;; length *= 4) {
        chunk.from = m_starts->before(chunk.linesFrom);
        chunk.to = m_starts->runStartAfter(int(std::min<qint64>(size, qint64(chunk.linesFrom) + length)));
        if (!chunk.findLead(m_text, shape))
            chunk.from = chunk.linesFrom;
        std::unique_ptr<QTextLayout> layout = chunk.layOut(m_text, shape);
        const int lines = layout->lineCount() - chunk.leadLines();
        const bool reachesEnd = chunk.to == size;
        const int accepted = reachesEnd ? lines : lines - unsureLines;
        if (accepted > 0 || length >= longestChunk) {
            addChunk(chunk, std::move(layout), std::max(accepted, 1));
            return !m_complete;
        }
    }
}

// Keeps the chunk's first lines, and its layout for drawing, with the lines
// after them out of sight.
void ParagraphLayout::addChunk(Chunk chunk, std::unique_ptr<QTextLayout> layout, int accepted)
{
    qreal top = laidOutHeight();
    for (int i = 0; i < accepted; ++i) {
        const QTextLine line = layout->lineAt(chunk.leadLines() + i);
        Line made{chunk.from + line.textStart(), line.textLength(), top, line.height(), line.naturalTextWidth(),
            int(m_chunks.size())};
        m_lines.push_back(made);
        // As QPlainTextDocumentLayout::layoutBlock stacks its lines.
        top += line.height();
        if (line.leading() < 0)
            top += std::ceil(line.leading());
    }
    chunk.lineCount = accepted;
    chunk.hasTailLine = layout->lineCount() > chunk.leadLines() + accepted;
    m_laidOutTo = m_lines.back().start + m_lines.back().length;
    m_complete = m_laidOutTo >= m_text.size() && !chunk.hasTailLine;
    m_chunks.push_back(chunk);
    m_shaped.keep(int(m_chunks.size()) - 1, std::move(layout));
}

qreal ParagraphLayout::laidOutHeight() const
{
    if (m_lines.empty())
        return 0;
    const Line &last = m_lines.back();
    return last.top + last.height;
}

int ParagraphLayout::estimatedLineCount() const
{
    if (m_complete || m_laidOutTo == 0)
        return std::max(1, lineCount());
    const double perLine = double(m_laidOutTo) / lineCount();
    return lineCount() + int(std::ceil((m_text.size() - m_laidOutTo) / perLine));
}

qreal ParagraphLayout::estimatedHeight() const
{
    if (m_complete || m_lines.empty())
        return laidOutHeight();
    return laidOutHeight() / lineCount() * estimatedLineCount();
}

void ParagraphLayout::layOutToLine(int line)
{
    while (lineCount() <= line && layOutMore()) {}
}

void ParagraphLayout::layOutToY(qreal y)
{
    while (laidOutHeight() <= y && layOutMore()) {}
}

void ParagraphLayout::layOutToPosition(int position)
{
    while ((m_lines.empty() || m_laidOutTo <= position) && layOutMore()) {}
}

int ParagraphLayout::lineForPosition(int position)
{
    layOutToPosition(position);
    const auto after = std::upper_bound(
        m_lines.begin(), m_lines.end(), position, [](int p, const Line &line) { return p < line.start; });
    return std::max(0, int(after - m_lines.begin()) - 1);
}

int ParagraphLayout::lineForY(qreal y)
{
    layOutToY(y);
    const auto after =
        std::upper_bound(m_lines.begin(), m_lines.end(), y, [](qreal at, const Line &line) { return at < line.top; });
    return std::max(0, int(after - m_lines.begin()) - 1);
}

// The chunk's layout, made again as it was where it is not kept: its own
// lines and the one after, out of sight.
QTextLayout &ParagraphLayout::layoutOf(int chunk)
{
    if (QTextLayout *kept = m_shaped.find(chunk))
        return *kept;
    const Chunk &made = m_chunks[size_t(chunk)];
    ParagraphChunk::Shape shape = m_shape;
    shape.option.setTextDirection(isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    std::unique_ptr<QTextLayout> layout = made.layOut(m_text, shape, made.lineCount + (made.hasTailLine ? 1 : 0));
    return m_shaped.keep(chunk, std::move(layout));
}

QTextLine ParagraphLayout::qtLine(int line)
{
    const Line &found = m_lines[size_t(line)];
    const Chunk &chunk = m_chunks[size_t(found.chunk)];
    return layoutOf(found.chunk).lineAt(chunk.leadLines() + line - chunk.firstLine);
}

qreal ParagraphLayout::cursorToX(int line, int position)
{
    layOutToLine(line);
    line = std::clamp(line, 0, lineCount() - 1);
    return qtLine(line).cursorToX(position - m_chunks[size_t(m_lines[size_t(line)].chunk)].from);
}

int ParagraphLayout::xToCursor(int line, qreal x, QTextLine::CursorPosition mode)
{
    layOutToLine(line);
    line = std::clamp(line, 0, lineCount() - 1);
    return m_chunks[size_t(m_lines[size_t(line)].chunk)].from + qtLine(line).xToCursor(x, mode);
}

// Places the lead line just above the clip or the chunk's lines, and those
// after them just below: out of the clip, and within the bounds of what is
// drawn, which Qt's layout takes for the clip of the text outside a
// selection (QTextLayout::draw).
void ParagraphLayout::hideOtherLines(QTextLayout &layout, const Chunk &chunk, qreal clipTop, qreal clipBottom) const
{
    const Line &last = m_lines[size_t(chunk.firstLine + chunk.lineCount - 1)];
    const qreal top = m_lines[size_t(chunk.firstLine)].top, bottom = last.top + last.height - top;
    if (chunk.leadLines() > 0) {
        QTextLine lead = layout.lineAt(0);
        lead.setPosition(QPointF(0, std::min<qreal>(0, std::floor(clipTop)) - lead.height() - hiddenLineGap));
    }
    for (int i = chunk.leadLines() + chunk.lineCount; i < layout.lineCount(); ++i)
        layout.lineAt(i).setPosition(QPointF(0, std::max(bottom, std::ceil(clipBottom)) + hiddenLineGap));
}

// Each chunk that meets the clip draws its lines there, its layout placed at
// its first line's top, the selections moved into its text; Qt's layout
// draws only the lines that meet the clip.
void ParagraphLayout::draw(
    QPainter &painter, const QPointF &position, const QRectF &clip, const QList<QTextLayout::FormatRange> &selections)
{
    layOutToY(clip.bottom() - position.y());
    if (m_lines.empty())
        return;
    const int first = lineForY(clip.top() - position.y()), last = lineForY(clip.bottom() - position.y());
    for (int chunk = m_lines[size_t(first)].chunk; chunk <= m_lines[size_t(last)].chunk; ++chunk) {
        const Chunk &made = m_chunks[size_t(chunk)];
        QList<QTextLayout::FormatRange> moved;
        for (QTextLayout::FormatRange range : selections) {
            const int from = std::max(range.start - made.from, 0);
            const int to =
                int(std::min<qint64>(qint64(range.start) + range.length - made.from, made.to - made.from + 1));
            if (to <= from)
                continue;
            range.start = from;
            range.length = to - from;
            moved.append(range);
        }
        const QPointF origin = position + QPointF(0, m_lines[size_t(made.firstLine)].top);
        QTextLayout &layout = layoutOf(chunk);
        hideOtherLines(layout, made, clip.top() - origin.y(), clip.bottom() - origin.y());
        drawLayoutInClip(painter, layout, origin, moved, clip);
    }
}
