#pragma once

#include "piece.h"

#include <QChar>
#include <QHash>
#include <QtGlobal>

#include <vector>

class QFont;
class QString;

// Where to cut a long line into pieces, and, in a line of both directions,
// the bidi order of the pieces: each piece's level, and whether it holds one
// run laid out on its own. Each cut is made between characters, so that the
// pieces laid out apart look as Qt's one layout of the line does: where Qt
// starts a run it shapes, or where the characters either side keep their
// glyphs apart, or, where no such place is near, at a grapheme boundary.
// It reads the line's text, font and direction where the layout keeps them.
class PieceCutter {
public:
    // A changed part of a text is cut again into pieces of about this many
    // characters, each cut made where it changes no glyph.
    static constexpr int pieceLength = 2048;
    static constexpr int shortestPiece = pieceLength / 2;

    PieceCutter(const QString &text, const QFont &font, const Qt::LayoutDirection &direction)
        : m_text(text)
        , m_font(font)
        , m_direction(direction)
    {
    }

    // Forgets what it found of the font's glyphs.
    void fontChanged();

    // Each appends the pieces of the text from one position to the other.
    // Pieces of whole runs as Qt shapes them, at the level.
    void splitAsQtShapes(int from, int to, int level, std::vector<Piece> &pieces) const;
    // Pieces of about pieceLength characters, of a line of one direction.
    void split(int from, int to, std::vector<Piece> &pieces) const;
    // Pieces of a line of both directions, each ordering its runs as the
    // whole line does, or holding one run ordered beforehand.
    void splitOrdered(int from, int to, std::vector<Piece> &pieces) const;
    // Pieces of a stretch of a run at the level, of letters of the run's
    // direction, ordered beforehand as a line of that direction.
    void splitWithinRun(int from, int to, int level, std::vector<Piece> &pieces) const;

    // Whether the characters either side of the position are letters of the
    // line's direction.
    bool isStrongAround(int position) const;
    // Whether the character is a letter of the direction.
    static bool isStrong(QChar c, bool rightToLeft)
    {
        const QChar::Direction direction = c.direction();
        return rightToLeft ? direction == QChar::DirR || direction == QChar::DirAL : direction == QChar::DirL;
    }

private:
    bool isRightToLeft() const { return m_direction == Qt::RightToLeft; }
    int boundaryBefore(int position, int start) const;
    int cutBetween(int from, int to) const;
    bool keepsGlyphsApart(int position) const;
    bool isSeparable(QChar before, QChar after) const;
    bool cutsACharacterWithin(int start, int end, const std::vector<quint8> &levels, int levelsFrom) const;
    void splitResolvedRun(int from, int to, int level, std::vector<Piece> &pieces) const;

    const QString &m_text;
    const QFont &m_font;
    const Qt::LayoutDirection &m_direction;
    // Pairs of characters found to lay out the same apart as together.
    mutable QHash<quint32, bool> m_separable;
};
