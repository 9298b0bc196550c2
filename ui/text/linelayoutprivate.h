#pragma once

#include "piece.h"
#include "piececutter.h"
#include "shapedpieces.h"

#include <QFont>
#include <QList>
#include <QTextLayout>

#include <memory>
#include <vector>

class QString;

// The engine LineLayout keeps behind its private pointer: the line's pieces
// kept current as the text, font, direction and preedit text change (cut
// again where the text changed, measured, their tabs placed, ordered along
// the line), each shaped when asked, and positions mapped between the text
// and a piece's layout. LineLayout hit-tests and moves on it, LinePainter
// draws it.
class LineLayoutPrivate {
public:
    explicit LineLayoutPrivate(const QString &text);

    // What LineLayout hands on, as its header says.
    void setFont(const QFont &font);
    void setDirection(Qt::LayoutDirection direction);
    void setChosenDirection(Qt::LayoutDirection direction);
    void setPreedit(int position, const QString &text, const QList<QTextLayout::FormatRange> &formats);
    void keepOnlyLastDrawn();
    void changed(int position, int removed, int inserted);
    void reset();
    qreal naturalWidth() const;
    int ascent() const;
    int height() const;

    // What the facade and the painter read of the pieces.
    const QFont &font() const { return m_font; }
    // Whether the line is ordered by the bidi algorithm as a whole.
    bool isBidi() const { return m_bidi; }
    int pieceCount() const { return int(m_pieces.size()); }
    const Piece &piece(int index) const { return m_pieces[index]; }
    const QString &text() const { return m_text; }
    bool isRightToLeft() const { return m_direction == Qt::RightToLeft; }
    // The piece that holds the position, and the one under x along the
    // line.
    int pieceAt(int position) const;
    int pieceAtX(qreal x) const;
    // Where the piece starts in the text, and its left edge along the line:
    // pieces of a line of one direction follow each other from the left,
    // those of other lines in their visual order.
    int pieceStart(int index) const
    {
        updateOffsets();
        return m_starts[index];
    }
    qreal pieceX(int index) const
    {
        updateOffsets();
        return m_bidi ? m_visualX[index] : m_offsets[index];
    }
    // The piece whose edge the caret before the position is drawn at.
    int caretPiece(int position) const;
    qreal maxAscent() const;
    qreal maxDescent() const;
    // The piece's layout, shaped again where it is not kept.
    QTextLayout &shaped(int index) const;
    // A position in a piece as a position in its layout, which counts the
    // preedit text laid out in it.
    int toLayout(int index, int position) const;
    int fromLayout(int index, int position) const;
    // Finds where each piece starts, after a change, when first asked.
    void updateOffsets() const
    {
        if (!m_offsetsValid)
            computeOffsets();
    }

private:
    void computeOffsets() const;
    void measure(int index, int start);
    void measureRun(int first, int end, int start);
    std::unique_ptr<QTextLayout> measured(int index, int start);
    void placeTabs();
    std::unique_ptr<QTextLayout> layoutOf(int index, int start) const;
    bool holdsPreedit(int index, int start) const;
    void orderVisually() const;
    int lead(int index) const { return m_pieces[index].holdsOneRun ? 1 : 0; }
    bool splitWithinRun(int &first, int &last, int &regionEnd, std::vector<Piece> &region) const;
    void joinPiecesReadOutOfStep();
    bool changesReadingOutOfStep(int position, int inserted) const;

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
    // Whether the pieces from a high surrogate without its low one on are
    // joined into one.
    bool m_joinedOutOfStep = false;
    // The pieces last shaped, the most recently used first.
    mutable ShapedPieces m_shaped;

    int m_preeditPosition = -1;
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
};
