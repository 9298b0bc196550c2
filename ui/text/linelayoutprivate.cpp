// LineLayoutPrivate: the pieces kept current through every change, their
// measures and tabs, their order along the line, and the making of a
// piece's Qt layout with its preedit text.

#include "linelayoutprivate.h"

#include "bidiruns.h"
#include "displaytext.h"
#include "emojipresentation.h"
#include "graphemes.h"
#include "piecemeasurer.h"
#include "shapedpieces.h"
#include "shapingruns.h"

#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace {

// A text laid out afresh is cut where Qt ends the runs it shapes, so that
// its pieces look as Qt's one layout of it does. Up to Qt's length of a run
// the text is one layout.
constexpr int qtShapingLength = ShapingRuns::qtShapingLength;
constexpr int singleLayoutLength = qtShapingLength;
// A change of more pieces than this, as a paste brings, is measured at once.
constexpr int manyPieces = 8;
// The longest rest of a line, from where Qt 6.9 and later read its emoji
// out of step with the text, laid out as one piece: within the width a
// single layout holds, at the widest glyphs.
constexpr int longestOutOfStepPiece = 256 * 1024;
// The line's tab stops seen from a piece that starts along it, as far as
// the piece can reach: Qt's default stops given as stops of its own
// (QTextEngine::calculateTabWidth in qtbase 6.4 counts from a line's logical
// start, and turns a right-to-left layout's right tabs to left ones).
QList<QTextOption::Tab> tabStopsFrom(qreal origin, qreal distance, qreal reach, bool rightToLeft)
{
    QList<QTextOption::Tab> tabs;
    const auto type = rightToLeft ? QTextOption::RightTab : QTextOption::LeftTab;
    for (qreal stop = (std::floor(origin / distance) + 1) * distance; stop - origin <= reach; stop += distance)
        tabs.append(QTextOption::Tab(stop - origin, type));
    return tabs;
}

// A piece of a run the bidi algorithm has resolved, after an override of
// the run's direction, so that Qt lays its characters out in that order; the
// controls within it, which the algorithm has already followed, stand as
// word joiners, as invisible and as transparent to joining letters.
QString orderedAs(bool rightToLeft, const QString &piece)
{
    QString ordered;
    ordered.reserve(piece.size() + 1);
    ordered += QChar(rightToLeft ? 0x202e : 0x202d);
    for (const QChar c : piece) {
        const bool control =
            (c.unicode() >= 0x202a && c.unicode() <= 0x202e) || (c.unicode() >= 0x2066 && c.unicode() <= 0x2069);
        ordered += control ? QChar(0x2060) : c;
    }
    return ordered;
}

} // namespace

LineLayoutPrivate::LineLayoutPrivate(const QString &text)
    : m_text(text)
{
    reset();
}

void LineLayoutPrivate::setFont(const QFont &font)
{
    m_font = font;
    m_cutter.fontChanged();
    // Qt's default tab stops, scaled as it scales them for the font.
    QTextLayout tab(QStringLiteral("\t"), m_font);
    tab.beginLayout();
    tab.createLine();
    tab.endLayout();
    m_tabDistance = std::max<qreal>(1, tab.lineAt(0).horizontalAdvance());
    reset();
}

void LineLayoutPrivate::setDirection(Qt::LayoutDirection direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    // A text long enough to be cut is cut and ordered anew, even where it
    // lies in one piece yet: whether it is a line of both directions turns
    // with the direction.
    if (int(m_text.size()) > singleLayoutLength)
        reset();
}

void LineLayoutPrivate::setChosenDirection(Qt::LayoutDirection direction)
{
    if (direction == m_chosenDirection)
        return;
    m_chosenDirection = direction;
    if (m_pieces.size() == 1)
        reset();
}

void LineLayoutPrivate::setPreedit(int position, const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    const int before = m_preedit.isEmpty() ? -1 : pieceAt(m_preeditPosition);
    m_preeditPosition = text.isEmpty() ? -1 : position;
    m_preedit = text;
    m_preeditFormats = formats;
    const int after = m_preedit.isEmpty() ? -1 : pieceAt(m_preeditPosition);
    for (const int index : {before, after})
        if (index >= 0)
            measure(index, pieceStart(index));
    placeTabs();
}

void LineLayoutPrivate::reset()
{
    m_pieces.clear();
    const int size = int(m_text.size());
    m_bidi = size > singleLayoutLength && (isRightToLeft() || BidiRuns::countDirectional(m_text) > 0);
    if (size <= singleLayoutLength)
        m_pieces.push_back({size});
    else if (!m_bidi)
        m_cutter.splitAsQtShapes(0, size, 0, m_pieces);
    else
        m_cutter.splitOrdered(0, size, m_pieces);
    joinPiecesReadOutOfStep();
    m_shaped.clear();
    // The first piece is measured last, so that the line's two ends, where
    // Home and End take the caret, are among the pieces kept shaped.
    measureRun(1, int(m_pieces.size()), m_pieces[0].length);
    measure(0, 0);
    placeTabs();
}

// Past a high surrogate without its low one, Qt 6.9 and later read each
// unit's emoji as those of the character after it
// (EmojiPresentation::outOfStepAt), to the line's end; a piece laid out
// from a later place reads them in step. So the pieces from the one that
// holds the first such surrogate to the line's end are laid out as one,
// where any emoji follow and the rest is not too long, and, in a line of
// both directions, its pieces hold no run ordered beforehand.
void LineLayoutPrivate::joinPiecesReadOutOfStep()
{
    m_joinedOutOfStep = false;
    const int size = int(m_text.size());
    if (m_pieces.size() < 2 || !EmojiPresentation::readByQt())
        return;
    const qsizetype outOfStep = EmojiPresentation::outOfStepAt(m_text, 0, size);
    if (outOfStep < 0 || size - outOfStep > longestOutOfStepPiece ||
        EmojiPresentation::of(QStringView(m_text).mid(outOfStep)).empty())
        return;
    size_t first = 0;
    for (int start = 0; start + m_pieces[first].length <= outOfStep; ++first)
        start += m_pieces[first].length;
    if (std::any_of(
            m_pieces.begin() + qsizetype(first), m_pieces.end(), [](const Piece &piece) { return piece.holdsOneRun; }))
        return;
    Piece &joined = m_pieces[first];
    for (size_t index = first + 1; index < m_pieces.size(); ++index)
        joined.length += m_pieces[index].length;
    m_pieces.resize(first + 1);
    m_joinedOutOfStep = true;
}

// Whether a change leaves or makes a high surrogate without its low one,
// past which the pieces are joined (joinPiecesReadOutOfStep).
bool LineLayoutPrivate::changesReadingOutOfStep(int position, int inserted) const
{
    if (!EmojiPresentation::readByQt())
        return false;
    return m_joinedOutOfStep ||
        EmojiPresentation::outOfStepAt(m_text, std::max(0, position - 1), position + inserted + 1) >= 0;
}

void LineLayoutPrivate::changed(int position, int removed, int inserted)
{
    const int size = int(m_text.size());
    const int oldSize = size - inserted + removed;
    if (size <= singleLayoutLength || oldSize <= singleLayoutLength || changesReadingOutOfStep(position, inserted)) {
        reset();
        return;
    }
    updateOffsets();
    // The pieces the change falls in, with the one before where it starts
    // at a piece's start, so that typing at a cut lengthens the piece before;
    // but a cut where Qt still cuts its run of 4 Ki characters stays.
    int first = pieceAt(position);
    if (first > 0 && m_starts[first] == position && !m_pieces[first].startsAtLengthCut)
        --first;
    int last = pieceAt(std::max(position, position + removed - 1));
    int regionEnd = m_starts[last] + m_pieces[last].length - removed + inserted;
    while (regionEnd - m_starts[first] < PieceCutter::shortestPiece && last + 1 < int(m_pieces.size()))
        regionEnd += m_pieces[++last].length;
    while (regionEnd - m_starts[first] < PieceCutter::shortestPiece && first > 0 && !m_pieces[first].startsAtLengthCut)
        --first;
    const bool firstAtLengthCut = m_pieces[first].startsAtLengthCut;
    // Qt's cuts after the change move with its length; the pieces' do not.
    for (size_t index = first + 1; index < m_pieces.size(); ++index)
        m_pieces[index].startsAtLengthCut = false;
    // An edit may join the characters either side of the next cut, as a
    // second regional indicator makes a flag of the one after it.
    while (last + 1 < int(m_pieces.size()) && !Graphemes(m_text, regionEnd, regionEnd).isBoundary(regionEnd))
        regionEnd += m_pieces[++last].length;
    // In a line of both directions, the pieces either side keep their order
    // where the change neither adds nor takes a direction control, and the
    // cuts around it stay between letters of the line's direction.
    std::vector<Piece> region;
    if (m_bidi && m_pieces[first].holdsOneRun) {
        if (!splitWithinRun(first, last, regionEnd, region)) {
            reset();
            return;
        }
    } else if (m_bidi) {
        while (first > 0 && !m_cutter.isStrongAround(m_starts[first]))
            --first;
        while (last + 1 < int(m_pieces.size()) && !m_cutter.isStrongAround(regionEnd))
            regionEnd += m_pieces[++last].length;
        const auto unordered = [](const Piece &piece) { return piece.holdsOneRun || piece.controls > 0; };
        if (std::any_of(m_pieces.begin() + first, m_pieces.begin() + last + 1, unordered) ||
            BidiRuns::countControls(QStringView(m_text).mid(m_starts[first], regionEnd - m_starts[first])) > 0) {
            reset();
            return;
        }
        m_cutter.splitOrdered(m_starts[first], regionEnd, region);
    } else {
        m_cutter.split(m_starts[first], regionEnd, region);
    }
    m_pieces.erase(m_pieces.begin() + first, m_pieces.begin() + last + 1);
    region.front().startsAtLengthCut = firstAtLengthCut;
    m_pieces.insert(m_pieces.begin() + first, region.begin(), region.end());
    m_shaped.keepOutside(first, last, int(region.size()) - (last - first + 1));
    measureRun(first, first + int(region.size()), m_starts[first]);
    if (std::any_of(m_pieces.begin() + first, m_pieces.begin() + first + int(region.size()),
            [](const Piece &piece) { return piece.directional; })) {
        reset();
        return;
    }
    placeTabs();
}

// A change inside a run laid out on its own, between letters of the run's
// direction at its level, and without direction controls, is ordered again
// there alone, as a line of the run's direction: the pieces around it stay.
// False where the change reaches beyond such a stretch of the run.
bool LineLayoutPrivate::splitWithinRun(int &first, int &last, int &regionEnd, std::vector<Piece> &region) const
{
    constexpr int furthest = 8;
    const int level = m_pieces[first].level, size = int(m_text.size());
    const bool rightToLeft = level % 2 == 1;
    const auto within = [&](int index) {
        return m_pieces[index].holdsOneRun && m_pieces[index].level == level && m_pieces[index].controls == 0;
    };
    const auto bounded = [&](int position) {
        return position > 0 && position < size && PieceCutter::isStrong(m_text.at(position - 1), rightToLeft) &&
            PieceCutter::isStrong(m_text.at(position), rightToLeft);
    };
    for (int index = first; index <= last; ++index)
        if (!within(index))
            return false;
    for (int steps = 0; !bounded(m_starts[first]); ++steps) {
        if (steps == furthest || first == 0 || !within(first - 1))
            return false;
        --first;
    }
    for (int steps = 0; !bounded(regionEnd); ++steps) {
        if (steps == furthest || last + 1 >= int(m_pieces.size()) || !within(last + 1))
            return false;
        regionEnd += m_pieces[++last].length;
    }
    // A letter of the other direction there would take the line's level,
    // below the run's, which the stretch alone cannot tell.
    const QStringView changed = QStringView(m_text).mid(m_starts[first], regionEnd - m_starts[first]);
    if (BidiRuns::countControls(changed) > 0 || std::any_of(changed.begin(), changed.end(), [rightToLeft](QChar c) {
            return PieceCutter::isStrong(c, !rightToLeft);
        }))
        return false;
    m_cutter.splitWithinRun(m_starts[first], regionEnd, level, region);
    return true;
}

// Measures a piece and keeps it shaped, as the last used: a piece just
// changed is the one about to be drawn.
void LineLayoutPrivate::measure(int index, int start) { m_shaped.keep(index, measured(index, start)); }

// Measures the pieces from first up to end, the first starting at start,
// each kept shaped in turn; where they are many, as a paste brings them, the
// measures alone are kept, the last piece's shaped, where the caret lands.
void LineLayoutPrivate::measureRun(int first, int end, int start)
{
    if (end - first <= manyPieces) {
        for (int index = first; index < end; start += m_pieces[index].length, ++index)
            measure(index, start);
        return;
    }
    const auto kindOf = [this](int index, int start) {
        return holdsPreedit(index, start) ? -1 : (m_pieces[index].level % 2) * 2 + lead(index);
    };
    PieceMeasurer(m_text, m_pieces).measure(first, end, start, kindOf, [this](int index, int start) {
        measured(index, start);
    });
    int last = start;
    for (int index = first; index < end - 1; ++index)
        last += m_pieces[index].length;
    m_shaped.keep(end - 1, layoutOf(end - 1, last));
}

// The piece's layout with its measures and what its text holds read into
// the piece. It reads the line and writes that piece alone, so that pieces
// may be measured on several threads at once.
std::unique_ptr<QTextLayout> LineLayoutPrivate::measured(int index, int start)
{
    std::unique_ptr<QTextLayout> layout = layoutOf(index, start);
    const QTextLine line = layout->lineAt(0);
    Piece &piece = m_pieces[index];
    const QStringView text = QStringView(m_text).mid(start, piece.length);
    piece.holdsTab = text.contains(u'\t');
    piece.directional = !m_bidi && BidiRuns::countDirectional(text) > 0;
    piece.controls = m_bidi ? int(BidiRuns::countControls(text)) : 0;
    piece.advance = line.horizontalAdvance();
    piece.width = line.naturalTextWidth();
    piece.ascent = line.ascent();
    piece.descent = line.descent();
    piece.height = line.height();
    return layout;
}

// Qt sets a tab to the next tab stop along the line: a piece with tabs is
// laid out again wherever the pieces before it have moved it to.
void LineLayoutPrivate::placeTabs()
{
    qreal offset = 0;
    int start = 0;
    for (int index = 0; index < int(m_pieces.size()); ++index) {
        Piece &piece = m_pieces[index];
        if (piece.holdsTab && piece.tabOrigin != offset) {
            piece.tabOrigin = offset;
            measure(index, start);
        }
        offset += piece.advance;
        start += piece.length;
    }
    m_offsetsValid = false;
}

void LineLayoutPrivate::keepOnlyLastDrawn() { m_shaped.keepOnlyLastDrawn(); }

void LineLayoutPrivate::computeOffsets() const
{
    m_starts.resize(m_pieces.size());
    m_offsets.resize(m_pieces.size() + 1);
    int start = 0;
    qreal offset = 0;
    for (size_t index = 0; index < m_pieces.size(); ++index) {
        m_starts[index] = start;
        m_offsets[index] = offset;
        start += m_pieces[index].length;
        offset += m_pieces[index].advance;
    }
    m_offsets.back() = offset;
    if (m_bidi)
        orderVisually();
    m_offsetsValid = true;
}

// The pieces from the left, each run of one level in pieces (the bidi
// algorithm's rule L2 over the pieces' levels), and where each starts.
void LineLayoutPrivate::orderVisually() const
{
    std::vector<quint8> levels(m_pieces.size());
    for (size_t index = 0; index < m_pieces.size(); ++index)
        levels[index] = quint8(m_pieces[index].level);
    m_visual = BidiRuns::visualOrder(levels);
    m_visualX.resize(m_pieces.size());
    qreal x = 0;
    for (const int index : m_visual) {
        m_visualX[index] = x;
        x += m_pieces[index].advance;
    }
}

int LineLayoutPrivate::pieceAt(int position) const
{
    updateOffsets();
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return std::max(0, int(after - m_starts.begin()) - 1);
}

qreal LineLayoutPrivate::maxAscent() const
{
    qreal ascent = 0;
    for (const Piece &piece : m_pieces)
        ascent = std::max(ascent, piece.ascent);
    return ascent;
}

qreal LineLayoutPrivate::maxDescent() const
{
    qreal descent = 0;
    for (const Piece &piece : m_pieces)
        descent = std::max(descent, piece.descent);
    return descent;
}

std::unique_ptr<QTextLayout> LineLayoutPrivate::layoutOf(int index, int start) const
{
    QString shown = DisplayText::of(QStringView(m_text).mid(start, m_pieces[index].length));
    const bool rightToLeft = m_pieces[index].level % 2 == 1;
    if (m_pieces[index].holdsOneRun)
        shown = orderedAs(rightToLeft, shown);
    auto layout = std::make_unique<QTextLayout>(shown, m_font);
    QTextOption option = layout->textOption();
    // A text in one piece finds its own direction unless a direction key
    // chose one, as `QWidgetLineControl::updateDisplayText` gives its layout
    // the chosen direction in qtbase 6.4; other pieces take the line's, and
    // those of one run ordered beforehand the run's.
    if (m_pieces.size() == 1)
        option.setTextDirection(m_chosenDirection);
    else
        option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    const Piece &piece = m_pieces[index];
    if (piece.holdsTab && piece.tabOrigin > 0) {
        // Its tabs move it along by less than a stop from where it was last
        // laid out.
        const qreal reach = piece.advance + 2 * m_tabDistance;
        option.setTabs(tabStopsFrom(piece.tabOrigin, m_tabDistance, reach, option.textDirection() == Qt::RightToLeft));
    }
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (holdsPreedit(index, start)) {
        layout->setPreeditArea(m_preeditPosition - start + lead(index), m_preedit);
        QList<QTextLayout::FormatRange> formats = m_preeditFormats;
        for (QTextLayout::FormatRange &format : formats)
            format.start += lead(index) - start;
        layout->setFormats(formats);
    }
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

QTextLayout &LineLayoutPrivate::shaped(int index) const
{
    if (QTextLayout *layout = m_shaped.find(index))
        return *layout;
    return m_shaped.keep(index, layoutOf(index, pieceStart(index)));
}

// The preedit text is laid out in the piece its position is in, or at the
// end of the last.
bool LineLayoutPrivate::holdsPreedit(int index, int start) const
{
    if (m_preedit.isEmpty() || m_preeditPosition < start)
        return false;
    const int end = start + m_pieces[index].length;
    return m_preeditPosition < end || (m_preeditPosition == end && index + 1 == int(m_pieces.size()));
}

// Positions in a piece's layout count the preedit text laid out in it, and
// the control that orders a piece of a line of both directions.
int LineLayoutPrivate::toLayout(int index, int position) const
{
    if (!holdsPreedit(index, pieceStart(index)))
        return position + lead(index);
    const int preeditAt = m_preeditPosition - pieceStart(index);
    return (position > preeditAt ? position + int(m_preedit.size()) : position) + lead(index);
}

int LineLayoutPrivate::fromLayout(int index, int position) const
{
    position = std::clamp(position - lead(index), 0, m_pieces[index].length + int(m_preedit.size()));
    if (!holdsPreedit(index, pieceStart(index)))
        return std::min(position, m_pieces[index].length);
    const int preeditAt = m_preeditPosition - pieceStart(index);
    if (position <= preeditAt)
        return position;
    return std::max(preeditAt, position - int(m_preedit.size()));
}

// The pieces' advances, and the ink the line's last glyph reaches beyond its
// own, as Qt measures a line.
qreal LineLayoutPrivate::naturalWidth() const
{
    updateOffsets();
    const Piece &last = m_pieces.back();
    return m_offsets.back() + last.width - last.advance;
}

int LineLayoutPrivate::ascent() const { return qRound(maxAscent()); }

int LineLayoutPrivate::height() const
{
    qreal height = 0;
    for (const Piece &piece : m_pieces)
        height = std::max(height, piece.height);
    return int(height);
}

// The piece whose edge the caret before the position is drawn at: between
// runs of two directions, the one that reads as the line does (as
// QTextLine::cursorToX chooses in qtbase 6.4).
int LineLayoutPrivate::caretPiece(int position) const
{
    const int index = pieceAt(position);
    if (!m_bidi || index == 0 || pieceStart(index) != position)
        return index;
    const int level = m_pieces[index].level, before = m_pieces[index - 1].level;
    return level % 2 != int(isRightToLeft()) && before != level ? index - 1 : index;
}

int LineLayoutPrivate::pieceAtX(qreal x) const
{
    if (!m_bidi) {
        const auto after = std::upper_bound(m_offsets.begin(), m_offsets.end() - 1, x);
        return std::clamp(int(after - m_offsets.begin()) - 1, 0, int(m_pieces.size()) - 1);
    }
    const auto after = std::upper_bound(
        m_visual.begin(), m_visual.end(), x, [this](qreal x, int index) { return x < m_visualX[index]; });
    return m_visual[std::clamp(int(after - m_visual.begin()) - 1, 0, int(m_visual.size()) - 1)];
}
