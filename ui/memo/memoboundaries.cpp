// MemoBoundaries: QTextCursor's moves over one paragraph, found locally.

#include "memoboundaries.h"

#include "cursormoves.h"
#include "memodocument.h"
#include "memosentences.h"
#include "memotextview.h"

#include <QString>

namespace {

// Both tests are needed because a word ends at a blank as well as at a separator, while endOfWord
// treats a run of separators as a piece of its own.
bool stopsWord(QChar c) { return c.isSpace() || CursorMoves::isWordSeparator(c); }

} // namespace

// Gives document positions with the end exclusive, so at the document's end a character piece is
// empty.
std::pair<int, int> MemoBoundaries::around(int position, QAccessible::TextBoundaryType boundary) const
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return {position, nextCharacter(position)};
    case QAccessible::WordBoundary: {
        const int start = startOfWord(position);
        // The end is sought from the word's start, not from position: in "foo bar", position 5
        // gives start 4, then end 7.
        return {start, endOfWord(start)};
    }
    case QAccessible::SentenceBoundary:
        return sentence(position);
    case QAccessible::LineBoundary: {
        const int start = m_view.lineStart(position);
        return {start, m_view.lineEnd(start)};
    }
    case QAccessible::ParagraphBoundary: {
        const int index = m_document.paragraphAt(position);
        const int start = m_document.paragraphStart(index);
        return {start, start + int(m_document.paragraph(index).size())};
    }
    case QAccessible::NoBoundary:
        break;
    }
    // NoBoundary, or a value with no case above, takes the whole text.
    return {0, m_document.endPosition()};
}

// As QTextDocumentPrivate::nextCursorPosition with SkipCharacters.
int MemoBoundaries::nextCharacter(int position) const
{
    // Must come before the paragraph-end test below, which would step one past the document's end,
    // as no break follows the last paragraph.
    if (position == m_document.endPosition())
        return position;
    const int index = m_document.paragraphAt(position);
    const int start = m_document.paragraphStart(index);
    const QString &text = m_document.paragraph(index);
    // The break counts as one position: from the end of "ab" starting at 10, 12 goes to 13, the
    // next paragraph's start.
    if (position - start == text.size())
        return position + 1;
    return start + CursorMoves::next(text, position - start, QTextLayout::SkipCharacters);
}

// As QTextCursor::movePosition(StartOfWord): nowhere from a paragraph's
// start, nor from its end after a blank or separator; else a move back by
// words from the next place.
int MemoBoundaries::startOfWord(int position) const
{
    const int index = m_document.paragraphAt(position);
    const int start = m_document.paragraphStart(index);
    const QString &text = m_document.paragraph(index);
    int offset = position - start;
    // Testing for offset 0 first also keeps at(offset - 1) off an empty paragraph.
    if (offset == 0 || (offset == text.size() && stopsWord(text.at(offset - 1))))
        return position;
    // Without this step, a move back from a word's first letter would reach the word before: in
    // "foo bar", offset 4 becomes 5, which leads back to 4 and not to 0.
    if (offset < text.size())
        ++offset;
    return start + CursorMoves::previous(text, offset, QTextLayout::SkipWords);
}

// As QTextCursor::movePosition(EndOfWord): past a run of separators, or of
// other characters up to a blank or separator.
int MemoBoundaries::endOfWord(int position) const
{
    const int index = m_document.paragraphAt(position);
    const int start = m_document.paragraphStart(index);
    const QString &text = m_document.paragraph(index);
    const int length = int(text.size());
    int offset = position - start;
    if (offset >= length)
        return position;
    if (CursorMoves::isWordSeparator(text.at(offset))) {
        ++offset;
        while (offset < length && CursorMoves::isWordSeparator(text.at(offset)))
            ++offset;
    } else {
        // On a blank that is no separator this stops at once, and position comes back unchanged.
        while (offset < length && !stopsWord(text.at(offset)))
            ++offset;
    }
    return start + offset;
}

std::pair<int, int> MemoBoundaries::sentence(int position) const
{
    const int index = m_document.paragraphAt(position);
    const int start = m_document.paragraphStart(index);
    // Only this paragraph's text is searched, so a sentence cannot run across a break; its offsets
    // count from the paragraph's start and are shifted back below.
    const MemoSentences::Range range = MemoSentences(m_document.paragraph(index)).around(position - start);
    return {start + range.start, start + range.end};
}
