#pragma once

#include "piece.h"
#include "piececutter.h"
#include "shapedpieces.h"

#include <QFont>
#include <QList>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;
class QPointF;
class QRectF;
class QString;

// What LineLayout keeps behind its private pointer: the line's pieces and
// all that lays them out, measures, hit-tests and draws them.
class LineLayoutPrivate {
public:
    explicit LineLayoutPrivate(const QString &text);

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
    qreal cursorToX(int position, int preeditOffset) const;
    int xToCursor(qreal x, QTextLine::CursorPosition mode) const;
    int nextCursorPosition(int position, QTextLayout::CursorMode mode) const;
    int previousCursorPosition(int position, QTextLayout::CursorMode mode) const;

    // Draws what of the line meets the clip, with the line's top left at the
    // position, and the selection in its colours.
    void draw(QPainter &painter, const QPointF &position, const QRectF &clip,
        const QList<QTextLayout::FormatRange> &selections) const;
    // Draws the caret before the position's character, or at the preedit
    // text's own caret offset.
    void drawCursor(QPainter &painter, const QPointF &position, int cursor, int preeditCursor, int width) const;

    void measure(int index, int start);
    void placeTabs();
    std::vector<int> piecesInView(const QPointF &position, const QRectF &clip) const;
    void drawPieces(QPainter &painter, const QPointF &position, const QRectF &clip, const std::vector<int> &pieces,
        const QList<QTextLayout::FormatRange> &selections, const QRectF *lineBounds = nullptr) const;
    QRectF lineBounds(const QPointF &position) const;
    int pieceAt(int position) const;
    int pieceStart(int index) const;
    qreal pieceX(int index) const;
    qreal maxAscent() const;
    qreal maxDescent() const;
    QTextLayout &shaped(int index) const;
    std::unique_ptr<QTextLayout> layoutOf(int index, int start) const;
    bool holdsPreedit(int index, int start) const;
    int toLayout(int index, int position) const;
    int fromLayout(int index, int position) const;
    bool isRightToLeft() const { return m_direction == Qt::RightToLeft; }
    void updateOffsets() const;
    void orderVisually() const;
    int pieceAtX(qreal x) const;
    int caretPiece(int position) const;
    int lead(int index) const { return m_pieces[index].ordered ? 1 : 0; }
    bool splitWithinRun(int &first, int &last, int &regionEnd, std::vector<Piece> &region) const;

    const QString &m_text;
    QFont m_font;
    qreal m_tabDistance = 80;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    Qt::LayoutDirection m_chosenDirection = Qt::LayoutDirectionAuto;
    PieceCutter m_cutter{m_text, m_font, m_direction};
    std::vector<Piece> m_pieces;
    // Where each piece starts in the text and along the line, from its
    // logical start; recomputed after a change when first asked for.
    mutable std::vector<int> m_starts;
    mutable std::vector<qreal> m_offsets;
    mutable bool m_offsetsValid = false;
    // Whether the line is ordered by the bidi algorithm, and then its
    // pieces from the left and where each starts along it.
    bool m_bidi = false;
    mutable std::vector<int> m_visual;
    mutable std::vector<qreal> m_visualX;
    // The pieces last shaped, the most recently used first.
    mutable ShapedPieces m_shaped;

    int m_preeditPosition = -1;
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
};
