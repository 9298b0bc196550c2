#pragma once

#include <QList>
#include <QTextLayout>

#include <memory>

class LineLayoutPrivate;
class QPainter;
class QPointF;
class QRectF;
class QString;

// One line of text laid out as Qt's line edit lays out its text, for a line
// of any length. A text up to 4 Ki characters is one Qt text layout; a
// longer one is laid out in pieces of a few thousand characters, measured
// once when they change and shaped again only where they are drawn, so that the
// whole line is shown however wide it is (a single layout holds no line
// wider than 2^23 pixels), an edit reshapes only the piece it touches, and
// only the few pieces in view and by the caret hold their shaped text. The
// pieces are cut only between characters (at grapheme boundaries): where Qt's
// one layout starts a run it shapes, or else where the characters either
// side look the same laid out apart as together; where no such place is
// near, at a bare grapheme boundary, where a ligature or kerning across the
// cut is lost. A line of both directions is ordered as a whole by the bidi
// algorithm; moves by words run over the whole line. From the piece that
// holds a high surrogate without its low one, past which Qt 6.9 and later
// read emoji out of step with the text, the line is one piece where up to
// 256 Ki characters follow and, in a line of both directions, none of its
// pieces holds a run ordered beforehand; elsewhere the later pieces read
// their emoji in step.
//
// Positions are positions in the text; the input method's preedit text, where
// there is one, is laid out inside the piece that holds its position.
//
// This class is a facade, as QTextLayout is over its engine: it hit-tests
// and moves the caret, and keeps the rest behind a private pointer, in
// LineLayoutPrivate (the pieces kept current), PieceCutter (where to cut
// and the pieces' bidi order), PieceMeasurer (the many pieces a paste
// brings, measured at once), ShapedPieces (the shaped pieces kept),
// DisplayText (what characters show otherwise than stored), LinePainter
// (drawing) and WordMoves (moves by words).
class LineLayout {
public:
    // The text is read where it lives; changed() is told of every change.
    explicit LineLayout(const QString &text);
    ~LineLayout();
    LineLayout(const LineLayout &) = delete;
    LineLayout &operator=(const LineLayout &) = delete;

    void setFont(const QFont &font);
    void setDirection(Qt::LayoutDirection direction);
    // The direction a direction key chose, Qt::LayoutDirectionAuto while
    // none did: a text in one piece is laid out in it.
    void setChosenDirection(Qt::LayoutDirection direction);
    void setPreedit(int position, const QString &text, const QList<QTextLayout::FormatRange> &formats);

    // Lets go of the shaped pieces but the one or two last drawn: for a line
    // that will not be edited for a while.
    void keepOnlyLastDrawn();

    // The text has changed from the position on: removed characters were
    // replaced by inserted ones.
    void changed(int position, int removed, int inserted);
    // The whole text has changed.
    void reset();

    qreal naturalWidth() const;
    // The line's ascent as Qt's line edit rounds it, and its height.
    int ascent() const;
    int height() const;
    // Where the caret before the position is drawn; an offset into the
    // preedit text there moves it along that.
    qreal cursorToX(int position, int preeditOffset = 0) const;
    int xToCursor(qreal x, QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters) const;
    int nextCursorPosition(int position, QTextLayout::CursorMode mode = QTextLayout::SkipCharacters) const;
    int previousCursorPosition(int position, QTextLayout::CursorMode mode = QTextLayout::SkipCharacters) const;

    // Draws what of the line meets the clip, with the line's top left at the
    // position, and the selection in its colours.
    void draw(QPainter &painter, const QPointF &position, const QRectF &clip,
        const QList<QTextLayout::FormatRange> &selections) const;
    // Draws the caret before the position's character, or at the preedit
    // text's own caret offset.
    void drawCursor(QPainter &painter, const QPointF &position, int cursor, int preeditCursor, int width) const;

private:
    std::unique_ptr<LineLayoutPrivate> m_d;
};
