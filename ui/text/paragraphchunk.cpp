// ParagraphChunk: the lead line's search, and the chunk's layout.

#include "paragraphchunk.h"

#include <QString>
#include <QTextLayout>

namespace {

// Only the units from chunk.from to chunk.to are copied, so each position in the layout counts
// from chunk.from, which callers add back.
std::unique_ptr<QTextLayout> layoutOf(
    const QString &text, const ParagraphChunk &chunk, const ParagraphChunk::Shape &shape)
{
    auto layout = std::make_unique<QTextLayout>(text.mid(chunk.from, chunk.to - chunk.from), shape.font);
    layout->setTextOption(shape.option);
    layout->setCacheEnabled(true);
    return layout;
}

int endOf(const QTextLine &line) { return line.textStart() + line.textLength(); }

} // namespace

// The fewest clusters that fill the lead line as far as the wanted lines'
// start: a line filled by count ends where the count runs out at a break,
// so the end grows with the count.
bool ParagraphChunk::findLead(const QString &text, const Shape &shape)
{
    // With no lead columns set, layOut makes no lead line, as the early return below needs.
    leadColumns = 0;
    if (linesFrom == from)
        return skippedLinesEndAtWanted(text, shape);
    const std::unique_ptr<QTextLayout> layout = layoutOf(text, *this, shape);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    const int wanted = linesFrom - from;
    // With wanted 10 the search runs over 1 to 84 clusters; if even 84 end short, low stops there
    // and the check after the loop rejects it.
    int low = 1, high = 2 * wanted + 64;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        line.setNumColumns(middle);
        if (endOf(line) >= wanted)
            high = middle;
        else
            low = middle + 1;
    }
    // The last count tried may have been one that fell short, so the line is filled again at the
    // count found.
    line.setNumColumns(low);
    const bool found = endOf(line) == wanted;
    layout->endLayout();
    // Set before the skipped lines are checked, since layOut and leadLines both read it.
    leadColumns = found ? low : 0;
    return found && skippedLinesEndAtWanted(text, shape);
}

bool ParagraphChunk::skippedLinesEndAtWanted(const QString &text, const Shape &shape) const
{
    if (skippedLines == 0)
        return linesFrom == wantedFrom;
    // Asking for 0 lines stops after the skipped ones; fewer lines than leadLines means the text
    // ran out early.
    const std::unique_ptr<QTextLayout> layout = layOut(text, shape, 0);
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return layout->lineCount() == leadLines() && from + endOf(last) == wantedFrom;
}

std::unique_ptr<QTextLayout> ParagraphChunk::layOut(const QString &text, const Shape &shape, int lines) const
{
    std::unique_ptr<QTextLayout> layout = layoutOf(text, *this, shape);
    layout->beginLayout();
    if (leadColumns > 0) {
        QTextLine lead = layout->createLine();
        lead.setNumColumns(leadColumns);
    }
    qreal y = 0;
    // With 2 skipped lines and 3 asked, made runs from -2 to 2; a negative count goes on until the
    // text ends.
    for (int made = -skippedLines; lines < 0 || made < lines; ++made) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(shape.lineWidth);
        // Skipped lines add nothing to y, so the first wanted line is at 0.
        if (made < 0)
            continue;
        if (made == 0 && shape.fitsFirstLine) {
            line.setLineWidth(0);
            line.setLineWidth(line.horizontalAdvance());
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}
