#pragma once

#include <QTextBoundaryFinder>

class QString;

// The grapheme boundaries (QTextBoundaryFinder's Grapheme) of a stretch of a
// long text, found in a window from a little before it that starts where a
// boundary is certain, so that a flag's pairing and an emoji sequence are
// read from their start without reading the text from its own.
class Graphemes {
public:
    // The stretch from one position to another; the text must outlive this.
    Graphemes(const QString &text, int from, int to);

    bool isBoundary(int position);

private:
    int m_start;
    QTextBoundaryFinder m_finder;
};
