// ParagraphLayout: the lines made chunk by chunk, and the queries and
// drawing that find a line's chunk and ask its layout.

#include "paragraphlayout.h"

#include "bidiruns.h"
#include "chunkstarts.h"
#include "cursormoves.h"
#include "layoutpainter.h"
#include "longline.h"
#include "wordends.h"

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
// A chunk this long whose first line runs past its end holds a long line.
constexpr int longLineChunk = 64 * 1024;
// Lines at a chunk's end that its cut end may have changed.
constexpr int unsureLines = 2;
// Lines in view of more characters than this are drawn only where they
// meet the clip (drawLayoutInClip), which Qt's drawing of every glyph in
// view makes slow; Qt draws the rest, as it draws the whole paragraph.
constexpr int longestDrawnByQt = 64 * 1024;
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

ParagraphChunk::Shape ParagraphLayout::chunkShape() const
{
    ParagraphChunk::Shape shape = m_shape;
    shape.option.setTextDirection(isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    return shape;
}

void ParagraphLayout::reset()
{
    m_starts = std::make_unique<ChunkStarts>(m_text, isRightToLeft());
    m_lines.clear();
    m_chunks.clear();
    m_longLines.clear();
    m_shaped.clear();
    m_laidOutTo = m_firstStart = 0;
    m_firstTop = 0;
    m_complete = false;
}

// The next chunk from where the lines laid out end: as long as it needs to
// hold a line whose end it can be sure of, its last lines left to the next.
// A line that runs past a long chunk's end is one word too wide for the
// width, set apart as a long line in a paragraph read left to right, once
// the lines before it are laid out.
bool ParagraphLayout::layOutMore()
{
    if (m_complete)
        return false;
    // Laid out from the end of a text, as a guess at a line start may be,
    // there is no line left.
    if (m_laidOutTo >= m_text.size() && !m_text.isEmpty()) {
        m_complete = true;
        return false;
    }
    const ParagraphChunk::Shape shape = chunkShape();
    Chunk chunk;
    chunk.firstLine = lineCount();
    const int size = int(m_text.size());
    for (int length = chunkLength;; length *= 4) {
        chunk.to = m_starts->runStartAfter(int(std::min<qint64>(size, qint64(m_laidOutTo) + length)));
        leadTo(chunk, shape);
        std::unique_ptr<QTextLayout> layout = chunk.layOut(m_text, shape);
        const int lines = layout->lineCount() - chunk.leadLines();
        const bool reachesEnd = chunk.to == size;
        const int accepted = reachesEnd ? lines : std::min(lines - unsureLines, linesBeforeTail(chunk, *layout));
        if (accepted > 0 || length >= longestChunk) {
            addChunk(chunk, std::move(layout), std::max(accepted, 1));
            return !m_complete;
        }
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        if (length >= longLineChunk && !isRightToLeft() &&
            last.textStart() + last.textLength() == chunk.to - chunk.from) {
            // The lines before the long one are sure: its word ends them.
            if (lines > 1)
                addChunk(chunk, std::move(layout), lines - 1);
            else
                addLongLine(chunk);
            return !m_complete;
        }
    }
}

// The chunk's lines that end before the next line reaches the units at its
// end that its layout reads otherwise than the whole paragraph's
// (ChunkStarts::unsureTail); all where there are none.
int ParagraphLayout::linesBeforeTail(const Chunk &chunk, const QTextLayout &layout) const
{
    const int lines = layout.lineCount() - chunk.leadLines();
    const int tail = m_starts->unsureTail(chunk.from, chunk.to);
    if (tail == 0)
        return lines;
    const auto endOf = [&](int line) {
        const QTextLine made = layout.lineAt(chunk.leadLines() + line);
        return chunk.from + made.textStart() + made.textLength();
    };
    int sure = 0;
    while (sure + 1 < lines && endOf(sure + 1) <= chunk.to - tail)
        ++sure;
    return sure;
}

// The chunk's lead: from a clean place up to where the lines laid out end,
// or, where no lead line ends there, up to the start of a line a little
// before, from the clean place of that line's chunk, and the lines after it
// laid out again; or else, none, the chunk laid out from the lines' end.
void ParagraphLayout::leadTo(Chunk &chunk, const ParagraphChunk::Shape &shape)
{
    constexpr int furthestBack = 4;
    chunk.wantedFrom = chunk.linesFrom = m_laidOutTo;
    chunk.skippedLines = 0;
    chunk.from = m_starts->before(m_laidOutTo);
    if (chunk.findLead(m_text, shape))
        return;
    for (int back = 1; back <= furthestBack && back <= lineCount(); ++back) {
        const Line &before = m_lines[m_lines.size() - size_t(back)];
        chunk.linesFrom = before.start;
        chunk.skippedLines = back;
        chunk.from = std::min(m_chunks[size_t(before.chunk)].from, before.start);
        if (m_chunks[size_t(before.chunk)].longLine < 0 && chunk.findLead(m_text, shape))
            return;
    }
    chunk.from = chunk.linesFrom = m_laidOutTo;
    chunk.skippedLines = 0;
    chunk.leadColumns = 0;
}

// The long line's word, the blanks after it, and the next word, which its
// last piece lays out so that Qt ends the line there.
void ParagraphLayout::addLongLine(Chunk chunk)
{
    const int size = int(m_text.size());
    const int start = chunk.wantedFrom;
    // Its first piece leads up to its start as the chunk did, or else is
    // laid out from there.
    const int cleanFrom = chunk.skippedLines == 0 ? chunk.from : start;
    const int end = WordEnds::blanksEnd(m_text, WordEnds::wordEnd(m_text, start));
    const int nextWordEnd = end < size ? WordEnds::wordEnd(m_text, end) : size;
    const int layoutEnd = m_starts->runStartAfter(std::min(size, nextWordEnd + 1));
    chunk.longLine = int(m_longLines.size());
    m_longLines.push_back(
        std::make_unique<LongLine>(cleanFrom, start, end, m_starts->runStartsBetween(start, end), layoutEnd));
    LongLine &line = *m_longLines.back();
    const LongLine::Source source{m_text, chunkShape()};
    line.measureMore(source);
    m_lines.push_back(
        {start, end - start, laidOutHeight(), line.height(source), line.naturalWidth(), int(m_chunks.size())});
    chunk.lineCount = 1;
    chunk.to = layoutEnd;
    m_laidOutTo = end;
    m_complete = end >= size;
    m_chunks.push_back(chunk);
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

// The chunks laid out from text that ends before the change keep their
// lines: a line of Qt's wrapping depends on no text past the next line's
// first word, which its chunk holds, and the line after the last kept one
// is unchanged text. The rest is laid out again as it is asked.
// A paragraph of both directions pairs its brackets over its whole length,
// and is laid out again from its start.
void ParagraphLayout::changed(int position, int removed, int inserted)
{
    Q_UNUSED(removed);
    const QStringView added = QStringView(m_text).mid(position, inserted);
    if (m_starts->isBidirectional() || BidiRuns::countDirectional(added) > 0) {
        reset();
        return;
    }
    size_t kept = 0;
    while (kept < m_chunks.size() && m_chunks[kept].to < position)
        ++kept;
    const int keptLines = kept == 0 ? 0 : m_chunks[kept - 1].firstLine + m_chunks[kept - 1].lineCount;
    const size_t keptLongLines = size_t(std::count_if(
        m_chunks.begin(), m_chunks.begin() + qsizetype(kept), [](const Chunk &chunk) { return chunk.longLine >= 0; }));
    m_chunks.resize(kept);
    m_lines.resize(size_t(keptLines));
    m_longLines.resize(keptLongLines);
    m_shaped.keepOutside(int(kept), std::numeric_limits<int>::max(), 0);
    m_laidOutTo = m_lines.empty() ? m_firstStart : m_lines.back().start + m_lines.back().length;
    m_complete = false;
    m_starts->restartAt(kept == 0 ? 0 : m_chunks.back().from);
}

void ParagraphLayout::startAt(int position, qreal top)
{
    reset();
    m_firstStart = m_laidOutTo = std::clamp(position, 0, int(m_text.size()));
    m_firstTop = top;
}

int ParagraphLayout::wordStartAfter(int position) const
{
    if (position <= 0)
        return 0;
    if (position >= m_text.size())
        return int(m_text.size());
    return WordEnds::blanksEnd(m_text, WordEnds::wordEnd(m_text, position));
}

qreal ParagraphLayout::laidOutHeight() const
{
    if (m_lines.empty())
        return m_firstTop;
    const Line &last = m_lines.back();
    return last.top + last.height;
}

int ParagraphLayout::estimatedLineCount() const
{
    if (m_complete || m_laidOutTo == m_firstStart)
        return std::max(1, lineCount());
    const double perLine = double(m_laidOutTo - m_firstStart) / lineCount();
    return lineCount() + int(std::ceil((m_text.size() - m_laidOutTo) / perLine));
}

qreal ParagraphLayout::estimatedHeight() const
{
    if (m_complete || m_lines.empty())
        return laidOutHeight();
    return m_firstTop + (laidOutHeight() - m_firstTop) / lineCount() * estimatedLineCount();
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
    std::unique_ptr<QTextLayout> layout =
        made.layOut(m_text, chunkShape(), made.lineCount + (made.hasTailLine ? 1 : 0));
    return m_shaped.keep(chunk, std::move(layout));
}

QTextLine ParagraphLayout::qtLine(int line)
{
    const Line &found = m_lines[size_t(line)];
    const Chunk &chunk = m_chunks[size_t(found.chunk)];
    if (chunk.longLine >= 0)
        return {};
    return layoutOf(found.chunk).lineAt(chunk.leadLines() + line - chunk.firstLine);
}

LongLine *ParagraphLayout::longLineAt(int line) const
{
    const int index = m_chunks[size_t(m_lines[size_t(line)].chunk)].longLine;
    return index < 0 ? nullptr : m_longLines[size_t(index)].get();
}

// A long line's width, estimated until it is measured, is kept current
// with each of its queries.
void ParagraphLayout::updateWidth(int line)
{
    if (const LongLine *longLine = longLineAt(line))
        m_lines[size_t(line)].naturalWidth = longLine->naturalWidth();
}

bool ParagraphLayout::measureMore()
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        LongLine *longLine = longLineAt(int(i));
        if (longLine && !longLine->isMeasured()) {
            longLine->measureMore({m_text, chunkShape()});
            updateWidth(int(i));
            return true;
        }
    }
    return false;
}

bool ParagraphLayout::isWidthExact(int line) const
{
    const LongLine *longLine = longLineAt(line);
    return !longLine || longLine->isMeasured();
}

qreal ParagraphLayout::cursorToX(int line, int position)
{
    layOutToLine(line);
    if (m_lines.empty())
        return 0;
    line = std::clamp(line, 0, lineCount() - 1);
    if (LongLine *longLine = longLineAt(line)) {
        const qreal x = longLine->cursorToX({m_text, chunkShape()}, position);
        updateWidth(line);
        return x;
    }
    const int from = m_chunks[size_t(m_lines[size_t(line)].chunk)].from;
    const QTextLine qt = qtLine(line);
    if (position <= from && qt.textStart() == 0 && takesCaretFromLineBefore(from)) {
        // Qt finds the caret at the end of the run before, which is not on
        // the line: past the advances of all of the line's runs, within the
        // line's width.
        return std::min(qt.naturalTextRect().left() + qt.horizontalAdvance(), qt.x() + qt.width());
    }
    return qt.cursorToX(position - from);
}

// Whether the caret at the start of a line of a right to left paragraph,
// the line starting with a run of even level after one of another, odd
// level, is placed at the end of the run before it: QTextLine::cursorToX,
// at a boundary of levels in a run of the other direction than the
// paragraph's, takes the run before instead, which Qt's layout of the whole
// paragraph has and a chunk laid out from the line's start does not.
bool ParagraphLayout::takesCaretFromLineBefore(int start) const
{
    if (start == 0 || !isRightToLeft())
        return false;
    const int level = m_starts->levelAt(start), before = m_starts->levelAt(start - 1);
    return level >= 0 && level % 2 == 0 && before % 2 == 1;
}

int ParagraphLayout::xToCursor(int line, qreal x, QTextLine::CursorPosition mode)
{
    layOutToLine(line);
    if (m_lines.empty())
        return m_firstStart;
    line = std::clamp(line, 0, lineCount() - 1);
    if (LongLine *longLine = longLineAt(line)) {
        const int position = longLine->xToCursor({m_text, chunkShape()}, x, mode);
        updateWidth(line);
        return position;
    }
    const int chunk = m_lines[size_t(line)].chunk;
    const int from = m_chunks[size_t(chunk)].from;
    const QTextLine qt = qtLine(line);
    const int position = from + qt.xToCursor(x, mode);
    // Right of the runs of a line of a right to left paragraph but its
    // last, QTextLine::xToCursor answers the place before the line's start,
    // on the line before (QTextEngine::previousLogicalPosition); a chunk
    // laid out from the line's start has no text before it to step into.
    const bool beforeLast = qt.lineNumber() + 1 < layoutOf(chunk).lineCount();
    if (position == from && from > 0 && qt.textStart() == 0 && beforeLast && isRightToLeft() && isRightOfRuns(qt, x))
        return CursorMoves::previous(m_text, from, QTextLayout::SkipCharacters);
    return position;
}

// Whether QTextLine::xToCursor finds the x right of the line's runs, as it
// compares them, in QFixed's 1/64 of a pixel.
bool ParagraphLayout::isRightOfRuns(const QTextLine &line, qreal x)
{
    const QRectF text = line.naturalTextRect();
    const int at = qRound(x * 64);
    return line.textLength() > 0 && at > qRound(text.left() * 64) && at >= qRound(text.right() * 64);
}

int ParagraphLayout::nextCursorPosition(int position, QTextLayout::CursorMode mode)
{
    return CursorMoves::next(m_text, position, mode);
}

int ParagraphLayout::previousCursorPosition(int position, QTextLayout::CursorMode mode)
{
    return CursorMoves::previous(m_text, position, mode);
}

// Places the lead line just above the clip or the chunk's lines, and those
// after them just below: out of the clip, and within the bounds of what is
// drawn, which Qt's layout takes for the clip of the text outside a
// selection (QTextLayout::draw).
void ParagraphLayout::hideOtherLines(QTextLayout &layout, const Chunk &chunk, qreal clipTop, qreal clipBottom) const
{
    const Line &last = m_lines[size_t(chunk.firstLine + chunk.lineCount - 1)];
    const qreal top = m_lines[size_t(chunk.firstLine)].top, bottom = last.top + last.height - top;
    for (int i = 0; i < chunk.leadLines(); ++i) {
        QTextLine lead = layout.lineAt(i);
        lead.setPosition(QPointF(0, std::min<qreal>(0, std::floor(clipTop)) - lead.height() - hiddenLineGap));
    }
    for (int i = chunk.leadLines() + chunk.lineCount; i < layout.lineCount(); ++i)
        layout.lineAt(i).setPosition(QPointF(0, std::max(bottom, std::ceil(clipBottom)) + hiddenLineGap));
}

// The characters of the chunk's lines from one line to another.
int ParagraphLayout::charactersIn(const Chunk &chunk, int first, int last) const
{
    const int from = std::max(first, chunk.firstLine), to = std::min(last, chunk.firstLine + chunk.lineCount - 1);
    if (to < from)
        return 0;
    return m_lines[size_t(to)].start + m_lines[size_t(to)].length - m_lines[size_t(from)].start;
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
        if (LongLine *longLine = longLineAt(made.firstLine)) {
            longLine->draw({m_text, chunkShape()}, painter, origin, clip, selections);
            updateWidth(made.firstLine);
            continue;
        }
        QTextLayout &layout = layoutOf(chunk);
        hideOtherLines(layout, made, clip.top() - origin.y(), clip.bottom() - origin.y());
        if (charactersIn(made, first, last) > longestDrawnByQt)
            drawLayoutInClip(painter, layout, origin, moved, clip);
        else
            layout.draw(&painter, origin, moved, clip);
    }
}
