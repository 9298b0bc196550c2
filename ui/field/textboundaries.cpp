#include "textboundaries.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace TextBoundaries {

namespace {

// A single line is one line, one paragraph and the whole text at once.
bool wholeLine(QAccessible::TextBoundaryType boundary)
{
    return boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary ||
        boundary == QAccessible::NoBoundary;
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

// The piece that starts at or before offset and ends after it; offset lies
// inside the text, before its end.
Range pieceHolding(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    QTextBoundaryFinder finder(finderType(boundary), text);
    finder.setPosition(offset);
    const int start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
    finder.setPosition(offset);
    const int end = finder.toNextBoundary();
    return {std::max(start, 0), end < 0 ? int(text.size()) : end};
}

// The piece that ends at offset, which lies after the start of the text.
Range pieceEndingAt(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    QTextBoundaryFinder finder(finderType(boundary), text);
    finder.setPosition(offset);
    const int start = finder.toPreviousBoundary();
    return {std::max(start, 0), offset};
}

} // namespace

Range at(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int length = int(text.size());
    offset = std::clamp(offset, 0, length);
    if (wholeLine(boundary))
        return {0, length};
    if (offset < length)
        return pieceHolding(text, offset, boundary);
    if (boundary == QAccessible::CharBoundary || length == 0)
        return {length, length};
    return pieceEndingAt(text, length, boundary);
}

Range before(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    const Range current = at(text, offset, boundary);
    if (wholeLine(boundary) || current.start == 0)
        return {0, 0};
    return pieceEndingAt(text, current.start, boundary);
}

Range after(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int length = int(text.size());
    const Range current = at(text, offset, boundary);
    if (wholeLine(boundary) || current.end >= length)
        return {length, length};
    return pieceHolding(text, current.end, boundary);
}

} // namespace TextBoundaries
