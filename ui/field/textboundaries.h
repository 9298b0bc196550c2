#pragma once

#include <QAccessible>

class QString;

// The pieces of a single line of text that an assistive tool asks for by
// boundary: characters, words, sentences, or the whole line. Every answer is
// a range inside the text, found in time linear in its length, for every
// offset from 0 to the text's length.
namespace TextBoundaries {

struct Range {
    int start = 0;
    int end = 0;
    friend bool operator==(const Range &, const Range &) = default;
};

// The piece that holds offset; at the end of the text, the last piece (an
// empty range for characters, which have nothing after the last).
Range at(const QString &text, int offset, QAccessible::TextBoundaryType boundary);

// The piece just before or just after the one at offset; an empty range at
// the start or the end of the text where there is none.
Range before(const QString &text, int offset, QAccessible::TextBoundaryType boundary);
Range after(const QString &text, int offset, QAccessible::TextBoundaryType boundary);

} // namespace TextBoundaries
