/*
 * Captures the glyph runs of a single left-to-right line around a clip, with the stretch of the
 * line they fill, then tells whether a later drawing stays within that stretch and paints it from
 * the runs alone. The stretch is measured from the line's own origin, so one capture goes on
 * serving while the text scrolls under the clip.
 */
#include "glyphsinview.h"

#include "layoutpainter.h"

#include <QPainter>
#include <QTextLayout>
#include <QtGui/private/qtextengine_p.h>

#include <limits>

GlyphsInView::GlyphsInView(QList<QGlyphRun> runs, const QPointF &offset, qreal left, qreal right)
    : runs_(std::move(runs))
    , offset_(offset)
    , left_(left)
    , right_(right)
{
}

std::optional<GlyphsInView> GlyphsInView::take(const QTextLayout &layout, const QPointF &position, const QRectF &clip)
{
    // Left to right, the characters in view run in the order of their
    // positions on the line, so a range of characters covers a range of it.
    const QTextEngine::LayoutData *shaped = layout.engine()->layoutData;
    if (layout.lineCount() != 1 || !shaped || shaped->hasBidi)
        return std::nullopt;
    const QTextLine line = layout.lineAt(0);
    const QPointF origin = position + layout.position();
    // A clip from 0 to 100 is kept as -100 to 200.
    const QRectF kept = clip.adjusted(-clip.width(), 0, clip.width(), 0);
    const auto [from, to] = visibleCharacters(line, origin, kept);
    constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();
    // Past an end of the line there is nothing more to keep, so that side is left unbounded.
    return GlyphsInView(to > from ? layout.glyphRuns(from, to - from) : QList<QGlyphRun>(), layout.position(),
        from == line.textStart() ? -unbounded : kept.left() - origin.x(),
        to == line.textStart() + line.textLength() ? unbounded : kept.right() - origin.x());
}

bool GlyphsInView::covers(const QPointF &position, const QRectF &clip) const
{
    const qreal originX = position.x() + offset_.x();
    return clip.left() - originX >= left_ && clip.right() - originX <= right_;
}

void GlyphsInView::draw(QPainter &painter, const QPointF &position) const
{
    const QPointF origin = position + offset_;
    painter.save();
    for (const QGlyphRun &run : runs_)
        painter.drawGlyphRun(origin, run);
    painter.restore();
}
