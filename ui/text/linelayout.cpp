#include "linelayout.h"

#include "linelayoutprivate.h"
#include "linepainter.h"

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

qreal LineLayout::cursorToX(int position, int preeditOffset) const { return m_d->cursorToX(position, preeditOffset); }

int LineLayout::xToCursor(qreal x, QTextLine::CursorPosition mode) const { return m_d->xToCursor(x, mode); }

int LineLayout::nextCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    return m_d->nextCursorPosition(position, mode);
}

int LineLayout::previousCursorPosition(int position, QTextLayout::CursorMode mode) const
{
    return m_d->previousCursorPosition(position, mode);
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
