// LineLayout, the facade: hit-tests and cursor moves on the pieces its
// private engine keeps, drawing through LinePainter.

#include "linelayout.h"

#include "linelayoutprivate.h"
#include "linepainter.h"
#include "wordmoves.h"

#include <QTextLine>

namespace {

// The caret's place nearest to x in a laid out line of one direction, left
// to right, where QTextLine::xToCursor answered past the character under x:
// for a later glyph of a character drawn in several (a base and its marks,
// emoji joined by U+200D that no font joins), QTextEngine::positionInLigature
// in qtbase 6.4 finds no cluster that starts a character and answers the end
// of the run it shapes, maybe many characters further on.
int nearestLeftToRight(const QTextLayout &layout, qreal x, int answer, QTextLine::CursorPosition mode)
{
    const QTextLine line = layout.lineAt(0);
    const int before = layout.previousCursorPosition(answer);
    if (before == answer || x >= line.cursorToX(before) - 0.5)
        return answer;
    // The last position whose caret stands at or left of x.
    int low = 0, high = before;
    if (line.cursorToX(low) > x)
        return low;
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (line.cursorToX(middle) <= x ? low : high) = middle;
    }
    const int left = layout.isValidCursorPosition(low) ? low : layout.previousCursorPosition(low);
    const int right = layout.nextCursorPosition(left);
    if (mode == QTextLine::CursorOnCharacter)
        return left;
    return x - line.cursorToX(left) <= line.cursorToX(right) - x ? left : right;
}

} // namespace

LineLayout::LineLayout(const QString &text)
    : m_d(std::make_unique<LineLayoutPrivate>(text))
{
}

LineLayout::~LineLayout() = default;

void LineLayout::setFont(const QFont &font) { m_d->setFont(font); }

void LineLayout::setDirection(Qt::LayoutDirection direction) { m_d->setDirection(direction); }

void LineLayout::setChosenDirection(Qt::LayoutDirection direction) { m_d->setChosenDirection(direction); }

void LineLayout::setPreedit(int position, const QString &text, const QList<QTextLayout::FormatRange> &formats)
{
    m_d->setPreedit(position, text, formats);
}

void LineLayout::keepOnlyLastDrawn() { m_d->keepOnlyLastDrawn(); }

void LineLayout::changed(int position, int removed, int inserted) { m_d->changed(position, removed, inserted); }

void LineLayout::reset() { m_d->reset(); }

qreal LineLayout::naturalWidth() const { return m_d->naturalWidth(); }

int LineLayout::ascent() const { return m_d->ascent(); }

int LineLayout::height() const { return m_d->height(); }

qreal LineLayout::cursorToX(int position, int preeditOffset) const
{
    const int index = m_d->caretPiece(position);
    const int local = m_d->toLayout(index, position - m_d->pieceStart(index)) + preeditOffset;
    return m_d->pieceX(index) + m_d->shaped(index).lineAt(0).cursorToX(local);
}

int LineLayout::xToCursor(qreal x, QTextLine::CursorPosition mode) const
{
    m_d->updateOffsets();
    const int index = m_d->pieceAtX(x);
    const QTextLayout &layout = m_d->shaped(index);
    const qreal localX = x - m_d->pieceX(index);
    const QTextLine line = layout.lineAt(0);
    const bool leftToRight = !m_d->isBidi() && !m_d->isRightToLeft();
    // Right of its start, from its width on, QTextLine::xToCursor answers
    // the end of a line left to right, where the last piece holds only what
    // has no width (a lone mark) and so starts at that width too.
    const bool pastTheEnd = leftToRight && localX <= 0 && x > 0 && x >= m_d->naturalWidth();
    int local = pastTheEnd ? line.textStart() + line.textLength() : line.xToCursor(localX, mode);
    if (leftToRight && !m_d->piece(index).directional)
        local = nearestLeftToRight(layout, localX, local, mode);
    return m_d->pieceStart(index) + m_d->fromLayout(index, local);
}

// Moves by characters within a piece: each piece starts a character.
int LineLayout::nextCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    if (mode == QTextLayout::SkipWords)
        return WordMoves(m_d->text()).next(position);
    const int index = m_d->pieceAt(position), start = m_d->pieceStart(index);
    return start +
        m_d->fromLayout(index, m_d->shaped(index).nextCursorPosition(m_d->toLayout(index, position - start), mode));
}

int LineLayout::previousCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    if (mode == QTextLayout::SkipWords)
        return WordMoves(m_d->text()).previous(position);
    int index = m_d->pieceAt(position);
    if (index > 0 && m_d->pieceStart(index) == position)
        --index;
    const int start = m_d->pieceStart(index);
    return start +
        m_d->fromLayout(index, m_d->shaped(index).previousCursorPosition(m_d->toLayout(index, position - start), mode));
}

void LineLayout::draw(QPainter &painter, const QPointF &position, const QRectF &clip,
    const QList<QTextLayout::FormatRange> &selections) const
{
    LinePainter(*m_d).draw(painter, position, clip, selections);
}

void LineLayout::drawCursor(QPainter &painter, const QPointF &position, int cursor, int preeditCursor, int width) const
{
    LinePainter(*m_d).drawCursor(painter, position, cursor, preeditCursor, width);
}
