#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>

#include <optional>

class QPainter;
class QRectF;
class QTextLayout;

// The glyphs a view shows of a left-to-right line, with a view's width to
// spare on either side, kept so that the line can be drawn there again once
// the layout's shaped text, 36 bytes a character, has been freed.
class GlyphsInView {
public:
    // The glyphs of the one line of the layout, laid out and shaped, that the
    // clip meets when the layout is drawn at the position; none where the
    // layout is not a single left-to-right line.
    static std::optional<GlyphsInView> take(const QTextLayout &layout, const QPointF &position, const QRectF &clip);

    // Whether every glyph a drawing at the position would show in the clip
    // is kept.
    bool covers(const QPointF &position, const QRectF &clip) const;

    // Draws the kept glyphs as the layout would draw its text in that clip.
    void draw(QPainter &painter, const QPointF &position) const;

private:
    GlyphsInView(QList<QGlyphRun> runs, const QPointF &offset, qreal left, qreal right);

    QList<QGlyphRun> runs_;
    QPointF offset_; // the layout's own position
    // The part of the line, in the layout's coordinates, whose glyphs are all
    // kept, including those whose ink reaches in from beside it.
    qreal left_, right_;
};
