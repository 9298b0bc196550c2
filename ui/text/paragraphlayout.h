#pragma once

#include "paragraphchunk.h"
#include "shapedpieces.h"

#include <QList>
#include <QTextLayout>

#include <memory>
#include <vector>

class ChunkStarts;
class LongLine;
class QPainter;
class QPointF;
class QRectF;
class QString;

// One paragraph wrapped into lines as Qt's text layout wraps the whole of it
// (QPlainTextDocumentLayout::layoutBlock), for a paragraph of any length,
// laid out lazily: lines are made from the top, a chunk of text at a time,
// only as far as a query asks (a line, a y or a text position), and only
// their starts, lengths, widths and heights are kept. Each chunk is laid out
// by Qt from a place where the whole paragraph's layout starts a run it
// shapes, its first line filled up to the start of the lines wanted
// (ParagraphChunk), so that its lines are the whole layout's lines, glyph
// for glyph; a chunk's last two lines, which may see its cut end, are laid
// out again by the next chunk. The few chunks last used keep their shaped
// text (ShapedPieces) for drawing and hit-testing. A line that is one word
// too long for a chunk is a LongLine, laid out and measured in pieces.
//
// Where it departs from the whole layout: a long line's height is its first
// run's; in a paragraph of both directions, which has no long lines, a word
// longer than the longest chunk (a mebicharacter) is cut where the chunk
// ends; a paragraph whose bidi algorithm runs out of room for its brackets,
// or that holds explicit embeddings, lays out each chunk from its start,
// and one that holds a high surrogate without its low one, past which Qt
// 6.9 and later read emoji out of step with the text, from before the
// first;
// among emoji, where Qt 6.4's grapheme boundaries depend on text further
// back than the window they are read in, the caret's moves by characters
// may stop elsewhere; the caret at the start of a line that starts a run of
// the other direction than the paragraph's after a run of another level,
// which QTextLine::cursorToX places by the run before, on the line before,
// is placed so only in a right to left paragraph that holds letters of its
// direction.
//
// Positions are positions in the paragraph's text; y runs from the
// paragraph's top.
class ParagraphLayout {
public:
    struct Line {
        int start = 0, length = 0;
        qreal top = 0, height = 0;
        qreal naturalWidth = 0;
        int chunk = 0;
    };

    // The text is read where it lives; changed() or reset() is told of
    // every change.
    explicit ParagraphLayout(const QString &text);
    ~ParagraphLayout();
    ParagraphLayout(const ParagraphLayout &) = delete;
    ParagraphLayout &operator=(const ParagraphLayout &) = delete;

    // Each forgets the lines laid out.
    void setFont(const QFont &font);
    void setTextOption(const QTextOption &option);
    void setLineWidth(qreal width);
    void reset();
    // The text has changed from the position on: removed characters were
    // replaced by inserted ones. The lines before it that cannot change
    // are kept.
    void changed(int position, int removed, int inserted);

    // Lays out until the line is known, the lines reach below the y, or a
    // line holds the position; each stops at the paragraph's end.
    void layOutToLine(int line);
    void layOutToY(qreal y);
    void layOutToPosition(int position);
    // Forgets the lines and lays out from the position as if a line of the
    // paragraph started there, its top at the y: for a view far into a
    // paragraph not laid out so far, whose lines, from the first that
    // starts where one of the paragraph's does, are the paragraph's.
    void startAt(int position, qreal top);
    // Where a line may start at or after the position: after the word
    // there and the blanks after it.
    int wordStartAfter(int position) const;
    int firstLineStart() const { return m_firstStart; }
    // Lays out one more chunk; false once the paragraph is laid out.
    bool layOutMore();
    bool isComplete() const { return m_complete; }

    // The lines laid out so far, and how far they reach.
    int lineCount() const { return int(m_lines.size()); }
    const Line &lineAt(int line) const { return m_lines[size_t(line)]; }
    qreal laidOutHeight() const;
    int laidOutTo() const { return m_laidOutTo; }
    // The lines and height of the whole paragraph, those not yet laid out
    // counted at the average length and height of those that are.
    int estimatedLineCount() const;
    qreal estimatedHeight() const;

    // Each lays out as far as it needs. The line holding the position (the
    // last one for the text's end), the line at the y; 0 where there is
    // none, as after startAt() at the text's end.
    int lineForPosition(int position);
    int lineForY(qreal y);
    // Where the caret before the position stands in the line, and the
    // position nearest the x in the line.
    qreal cursorToX(int line, int position);
    int xToCursor(int line, qreal x, QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters);
    // The caret places after and before the position, as
    // QTextLayout::nextCursorPosition and previousCursorPosition find them
    // in the whole paragraph (CursorMoves); they lay nothing out.
    int nextCursorPosition(int position, QTextLayout::CursorMode mode = QTextLayout::SkipCharacters);
    int previousCursorPosition(int position, QTextLayout::CursorMode mode = QTextLayout::SkipCharacters);
    // The Qt line of the chunk's layout that is the line, valid until the
    // next query; none for a long line, which is laid out in pieces.
    QTextLine qtLine(int line);
    // Whether the line's width is measured, not estimated: a long line's
    // is measured as queries reach along it, or a piece a call here.
    bool isWidthExact(int line) const;
    bool measureMore();

    // Draws the lines that meet the clip, the paragraph's top left at the
    // position, as QTextLayout::draw draws them, selections in paragraph
    // positions.
    void draw(QPainter &painter, const QPointF &position, const QRectF &clip,
        const QList<QTextLayout::FormatRange> &selections = {});

private:
    struct Chunk : ParagraphChunk {
        int firstLine = 0, lineCount = 0;
        // Whether its layout holds a line after its own, far below, so
        // that its last one is not the paragraph's.
        bool hasTailLine = false;
        // The long line it is, or -1.
        int longLine = -1;
    };

    bool isRightToLeft() const;
    ParagraphChunk::Shape chunkShape() const;
    void addLongLine(Chunk chunk);
    void leadTo(Chunk &chunk, const ParagraphChunk::Shape &shape);
    int linesBeforeTail(const Chunk &chunk, const QTextLayout &layout) const;
    LongLine *longLineAt(int line) const;
    static bool isRightOfRuns(const QTextLine &line, qreal x);
    bool takesCaretFromLineBefore(int start) const;
    void updateWidth(int line);
    int charactersIn(const Chunk &chunk, int first, int last) const;
    QTextLayout &layoutOf(int chunk);
    void hideOtherLines(QTextLayout &layout, const Chunk &chunk, qreal clipTop, qreal clipBottom) const;
    void addChunk(Chunk chunk, std::unique_ptr<QTextLayout> layout, int accepted);

    const QString &m_text;
    ParagraphChunk::Shape m_shape;
    std::unique_ptr<ChunkStarts> m_starts;
    std::vector<Line> m_lines;
    std::vector<Chunk> m_chunks;
    std::vector<std::unique_ptr<LongLine>> m_longLines;
    ShapedPieces m_shaped;
    int m_laidOutTo = 0;
    // Where the first line starts, and its top.
    int m_firstStart = 0;
    qreal m_firstTop = 0;
    bool m_complete = false;
};
