// PieceCutter: the choice of cuts, and the bidi order of the pieces of a
// line of both directions.

#include "piececutter.h"

#include "bidiruns.h"
#include "displaytext.h"
#include "graphemes.h"
#include "shapingruns.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int qtShapingLength = ShapingRuns::qtShapingLength;
constexpr int longestPiece = PieceCutter::pieceLength * 2;
// A line of both directions is cut into its runs where it goes this long
// without a place to cut it as a whole.
constexpr int longestStretch = qtShapingLength * 4;

// Whether a cut before this character keeps the glyphs of the characters
// around it apart: not inside a character (QTextBoundaryFinder's grapheme)
// nor after a joiner, nor before a variation selector, which may choose
// another glyph for the character before.
bool startsCluster(const QString &text, int position, Graphemes &graphemes)
{
    const QChar c = text.at(position), before = text.at(position - 1);
    return before != QChar(0x200d) && !(c.unicode() >= 0xfe00 && c.unicode() <= 0xfe0f) &&
        graphemes.isBoundary(position);
}

// Whether the characters either side of the position join as letters.
bool joins(const QString &text, int position)
{
    return text.at(position).isSurrogate() || text.at(position - 1).isSurrogate() ||
        text.at(position).joiningType() != QChar::Joining_None ||
        text.at(position - 1).joiningType() != QChar::Joining_None;
}

// The glyphs of a short text and where each starts.
QList<QPair<quint32, qreal>> glyphsOf(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QPair<quint32, qreal>> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.append({indexes[i], positions[i].x()});
    }
    return glyphs;
}

} // namespace

// Where to cut between the positions: the last place where the characters
// on either side look the same laid out apart as together, so that the
// pieces draw as the whole line would.
int PieceCutter::cutBetween(int from, int to) const
{
    Graphemes graphemes(m_text, from, to);
    for (int position = to; position > from; --position)
        if (startsCluster(m_text, position, graphemes) && keepsGlyphsApart(position))
            return position;
    for (int position = to; position > from; --position)
        if (graphemes.isBoundary(position))
            return position;
    return to;
}

// Whether the characters either side of the position look the same laid
// out apart as together: they do not join as letters, and they keep their
// glyphs and advances side by side.
bool PieceCutter::keepsGlyphsApart(int position) const
{
    return !joins(m_text, position) && isSeparable(m_text.at(position - 1), m_text.at(position));
}

// Whether the two characters keep their glyphs and advances side by side:
// no ligature, no kerning between them.
bool PieceCutter::isSeparable(QChar before, QChar after) const
{
    const quint32 pair = (quint32(before.unicode()) << 16) | after.unicode();
    const auto known = m_separable.constFind(pair);
    if (known != m_separable.constEnd())
        return *known;
    const auto first = glyphsOf(QString(before), m_font), second = glyphsOf(QString(after), m_font);
    const auto both = glyphsOf(QString(before) + after, m_font);
    bool same = first.size() == 1 && second.size() == 1 && both.size() == 2 && both[0].first == first[0].first &&
        both[1].first == second[0].first && both[1].second == QFontMetricsF(m_font).horizontalAdvance(before);
    m_separable.insert(pair, same);
    return same;
}

// Pieces of whole runs as Qt shapes them, as long as they may be; a run
// Qt cuts after qtShapingLength characters inside a character is cut before
// that character instead.
void PieceCutter::splitAsQtShapes(int from, int to, int level, std::vector<Piece> &pieces) const
{
    std::vector<ShapingRuns::Start> runEnds = ShapingRuns::of(m_text, from, to);
    runEnds.push_back({to, false});
    int start = from, cut = from;
    bool startsAtLengthCut = false, cutAtLengthCut = false;
    for (const ShapingRuns::Start &runEnd : runEnds) {
        const int end = runEnd.position;
        while (end - start > qtShapingLength) {
            if (cut <= start) {
                cut = boundaryBefore(start + qtShapingLength, start);
                cutAtLengthCut = false;
            }
            pieces.push_back({cut - start, level});
            pieces.back().startsAtLengthCut = startsAtLengthCut;
            start = cut;
            startsAtLengthCut = cutAtLengthCut;
        }
        if (!runEnd.byLength || Graphemes(m_text, end, end).isBoundary(end)) {
            cut = end;
            cutAtLengthCut = runEnd.byLength;
        }
    }
    pieces.push_back({to - start, level});
    pieces.back().startsAtLengthCut = startsAtLengthCut;
}

// A line of both directions is cut where the characters on both sides are
// letters of the line's direction at the line's own level: no run of the
// other direction, embedding or isolate crosses such a cut, and the bidi
// algorithm resolves no character across two such letters, so each piece,
// laid out by Qt as a line of that direction, orders its runs as the whole
// line does. A stretch too long without such a place is cut into the runs
// the algorithm finds, each laid out in pieces in its own direction.
void PieceCutter::splitOrdered(int from, int to, std::vector<Piece> &pieces) const
{
    const QString shown = DisplayText::of(QStringView(m_text).mid(from, to - from));
    const std::vector<BidiRuns::Run> runs = BidiRuns::of(shown, isRightToLeft());
    std::vector<quint8> levels(shown.size());
    for (const BidiRuns::Run &run : runs)
        std::fill_n(levels.begin() + run.start, run.length, quint8(run.level));
    const int lineLevel = isRightToLeft() ? 1 : 0;
    const auto safe = [&](int position) {
        const int local = position - from;
        return levels[local - 1] == lineLevel && levels[local] == lineLevel && isStrongAround(position) &&
            Graphemes(m_text, position, position).isBoundary(position);
    };
    // Such a place where the cut changes no glyph either.
    const auto safeAndSeamless = [&](int position) { return safe(position) && keepsGlyphsApart(position); };
    // Laid out from the line's start, the pieces start where Qt's one layout
    // starts a run it shapes wherever such a place is also a place to cut,
    // so that Qt cuts the runs inside each piece where it cuts the line's.
    const std::vector<ShapingRuns::Start> qtStarts =
        from == 0 ? ShapingRuns::of(m_text, from, to, levels.data()) : std::vector<ShapingRuns::Start>();
    std::vector<int> safeQtStarts;
    for (const ShapingRuns::Start &qtStart : qtStarts)
        if (safe(qtStart.position))
            safeQtStarts.push_back(qtStart.position);
    bool atQtStart = from == 0;
    const auto qtStartCut = [&](int start) {
        if (!atQtStart)
            return -1;
        const auto within = std::upper_bound(safeQtStarts.begin(), safeQtStarts.end(), start + qtShapingLength);
        if (within != safeQtStarts.begin() && *(within - 1) > start + shortestPiece)
            return *(within - 1);
        if (within != safeQtStarts.end() && *within - start <= longestStretch)
            return *within;
        return -1;
    };
    int start = from;
    while (start < to) {
        int cut = to;
        if (to - start > qtShapingLength && (cut = qtStartCut(start)) < 0) {
            cut = -1;
            for (int position = start + qtShapingLength; position > start + shortestPiece && cut < 0; --position)
                if (safeAndSeamless(position))
                    cut = position;
            // Else the rest whole where it is short enough, or the first
            // such place beyond, or one a little further that changes no
            // glyph.
            if (cut < 0 && to - start <= longestStretch)
                cut = to;
            for (int position = start + qtShapingLength + 1; cut < 0 && position < to; ++position)
                if (safe(position))
                    cut = position;
            for (int position = cut; position > 0 && position < std::min(to, cut + 256); ++position)
                if (safeAndSeamless(position)) {
                    cut = position;
                    break;
                }
            if (cut < 0)
                cut = to;
        }
        atQtStart = std::binary_search(safeQtStarts.begin(), safeQtStarts.end(), cut);
        if (cut - start <= longestStretch && !cutsACharacterWithin(start, cut, levels, from)) {
            pieces.push_back({cut - start, lineLevel});
        } else {
            for (const BidiRuns::Run &run : runs) {
                const int runFrom = std::max(start, from + run.start),
                          runTo = std::min(cut, from + run.start + run.length);
                if (runFrom >= runTo)
                    continue;
                splitResolvedRun(runFrom, runTo, run.level, pieces);
            }
        }
        start = cut;
    }
}

// Whether Qt, laying out the characters from start to end as one piece,
// would cut a run it shapes inside a character after qtShapingLength
// characters of it.
bool PieceCutter::cutsACharacterWithin(int start, int end, const std::vector<quint8> &levels, int levelsFrom) const
{
    if (end - start <= qtShapingLength)
        return false;
    Graphemes graphemes(m_text, start, end);
    for (const ShapingRuns::Start &qtStart : ShapingRuns::of(m_text, start, end, levels.data() + (start - levelsFrom)))
        if (qtStart.byLength && !graphemes.isBoundary(qtStart.position))
            return true;
    return false;
}

// Whether the characters either side of the position are letters of the
// line's direction.
bool PieceCutter::isStrongAround(int position) const
{
    return position <= 0 || position >= m_text.size() ||
        (isStrong(m_text.at(position - 1), isRightToLeft()) && isStrong(m_text.at(position), isRightToLeft()));
}

int PieceCutter::boundaryBefore(int position, int start) const
{
    Graphemes graphemes(m_text, std::max(start, position - qtShapingLength / 2), position);
    while (position > start + 1 && !graphemes.isBoundary(position))
        --position;
    return position;
}

void PieceCutter::split(int from, int to, std::vector<Piece> &pieces) const
{
    int start = from;
    while (to - start > longestPiece) {
        const int cut = cutBetween(start + shortestPiece, start + pieceLength);
        pieces.push_back({cut - start});
        start = cut;
    }
    if (to > start || pieces.empty())
        pieces.push_back({to - start});
}

// A run the bidi algorithm has resolved, in pieces laid out each in the
// run's own direction, ordered beforehand.
void PieceCutter::splitResolvedRun(int from, int to, int level, std::vector<Piece> &pieces) const
{
    const size_t first = pieces.size();
    splitAsQtShapes(from, to, level, pieces);
    for (size_t index = first; index < pieces.size(); ++index)
        pieces[index].holdsOneRun = true;
}

void PieceCutter::splitWithinRun(int from, int to, int level, std::vector<Piece> &pieces) const
{
    const bool rightToLeft = level % 2 == 1;
    // The run's level, as the algorithm numbers it from a paragraph of the
    // run's direction.
    const int base = level - level % 2;
    const QStringView changed = QStringView(m_text).mid(from, to - from);
    for (const BidiRuns::Run &run : BidiRuns::of(DisplayText::of(changed), rightToLeft))
        splitResolvedRun(from + run.start, from + run.start + run.length, run.level + base, pieces);
}

void PieceCutter::fontChanged() { m_separable.clear(); }
