#pragma once

#include "paragraphchunk.h"
#include "shapedpieces.h"

#include <QList>
#include <QTextLayout>

#include <vector>

class QPainter;
class QPointF;
class QRectF;
class QString;

// A line of a paragraph too long for a chunk: one word wider than the
// width, which Qt's wrapping sets on a line of its own with the blanks
// after it. It is measured, hit-tested and drawn in pieces that are the
// runs the whole paragraph's layout shapes (QTextEngine::itemize), each
// laid out by Qt alone as one line, the last one at a width of nothing,
// which takes one word whole as a line does: a run is shaped alone, so each
// piece's glyphs are the whole line's, placed after the advances of the
// pieces before. The first piece
// is laid out from the run's start with a lead line up to the line's
// start, the last on past the next word, so that Qt ends it and takes its
// last glyph's bearing as the whole layout does. Pieces are measured as far
// as a query reaches, the rest estimated; the few last used keep their
// layout.
class LongLine {
public:
    struct Source {
        const QString &text;
        ParagraphChunk::Shape shape;
    };

    // The line from start to end (where the next line starts), laid out
    // from a clean place at or before its start; runStarts are the whole
    // layout's run starts inside it, layoutEnd where the last piece's layout
    // ends.
    LongLine(int cleanFrom, int start, int end, std::vector<int> runStarts, int layoutEnd);

    int start() const { return m_bounds.front(); }
    int end() const { return m_bounds.back(); }
    bool isMeasured() const { return m_measured + 1 == int(m_bounds.size()); }
    // Its width once measured, estimated till then.
    qreal naturalWidth() const;
    qreal height(const Source &source);

    // Measures one more piece; false once all are.
    bool measureMore(const Source &source);
    qreal cursorToX(const Source &source, int position);
    int xToCursor(const Source &source, qreal x, QTextLine::CursorPosition mode);
    void draw(const Source &source, QPainter &painter, const QPointF &position, const QRectF &clip,
        const QList<QTextLayout::FormatRange> &selections);

private:
    int pieceCount() const { return int(m_bounds.size()) - 1; }
    int pieceOf(int position) const;
    ParagraphChunk chunkOf(int piece) const;
    QTextLayout &layoutOf(const Source &source, int piece);
    QTextLine lineOf(const Source &source, int piece);
    bool hasNextLine(int piece) const;
    void hideOtherLines(QTextLayout &layout, bool led, const QRectF &clip) const;
    void measureTo(const Source &source, int piece);
    int pieceAtX(const Source &source, qreal x);

    int m_cleanFrom;
    int m_layoutEnd;
    // The pieces' bounds, from the line's start to its end, and the x of
    // each piece measured, with that of the end of the last one.
    std::vector<int> m_bounds;
    std::vector<qreal> m_x;
    int m_measured = 0;
    qreal m_lastWidth = 0;
    ShapedPieces m_shaped;
};
