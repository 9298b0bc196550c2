#pragma once

#include <QFont>
#include <QTextOption>

#include <memory>

class QString;
class QTextLayout;

// A part of a long paragraph laid out by Qt as the whole paragraph lays it
// out: the text from a clean place (ChunkStarts) to the chunk's end, its
// first line made to end where the wanted lines start (a line filled by a
// count of clusters, QTextLine::setNumColumns), then the wanted lines, each
// filled to the width (QTextLine::setLineWidth) as
// QPlainTextDocumentLayout::layoutBlock fills a block's lines. A line laid
// out from where the whole paragraph starts one, with the same glyphs and
// break opportunities after it, is the same line: Qt fills a line from its
// start alone.
class ParagraphChunk {
public:
    struct Shape {
        QFont font;
        QTextOption option;
        qreal lineWidth = 0;
        // Whether the first wanted line is set at no width, so that it
        // ends after its first word as a line too narrow for the word does,
        // then again at its own advance, so that its caret places are not
        // held within no width (QTextLine::cursorToX keeps within a
        // wrapping line's width).
        bool fitsFirstLine = false;
    };

    // The text the chunk lays out, from its clean place, and where its
    // lead line ends: where its first wanted line starts, or where a line
    // of the paragraph before it does.
    int from = 0, to = 0, linesFrom = 0;
    // The clusters of the lead line, none where it would end at from.
    int leadColumns = 0;
    // Lines the paragraph has before the wanted ones, laid out again at the
    // width from where the lead line ends, for a start no count of clusters
    // reaches (a line Qt ends after a tab that counts for none), and where
    // the first wanted line starts.
    int skippedLines = 0;
    int wantedFrom = 0;

    // Finds the lead line's clusters; false where no count ends a line
    // where it is to end, or the skipped lines do not end where the wanted
    // ones start.
    bool findLead(const QString &text, const Shape &shape);
    // The layout of the chunk's text with its lead line, its skipped lines
    // and, after them, as many lines as asked, or as fit, laid out top to
    // bottom from y 0.
    std::unique_ptr<QTextLayout> layOut(const QString &text, const Shape &shape, int lines = -1) const;
    // The lines of a layOut before the wanted ones: the lead line and the
    // skipped lines.
    int leadLines() const { return (leadColumns > 0 ? 1 : 0) + skippedLines; }

private:
    bool skippedLinesEndAtWanted(const QString &text, const Shape &shape) const;
};
