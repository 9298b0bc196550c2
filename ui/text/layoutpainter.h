#pragma once

// Drawing a laid-out paragraph only where it meets the clip.

#include <QList>
#include <QTextLayout>

class QPainter;
class QPointF;
class QRectF;

// Draws a laid-out paragraph as QTextLayout::draw does, but draws a line far
// wider than the clip only where it meets the clip: Qt's own drawing takes
// every glyph of every line in view, which for a line megabytes long that
// runs off the side costs a tenth of a second on each repaint.
void drawLayoutInClip(QPainter &painter, const QTextLayout &layout, const QPointF &position,
    const QList<QTextLayout::FormatRange> &selections, const QRectF &clip);

// Whether a line of the paragraph that meets the clip is far wider than it.
bool hasLongLineInClip(const QTextLayout &layout, const QPointF &position, const QRectF &clip);
