// MemoSentences: sentence boundaries found in a window of a long paragraph.

#include "memosentences.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isAsciiSpaceOrDigit(char16_t c) { return c == u' ' || (c >= u'0' && c <= u'9'); }

// A letter of a script without case (Hebrew onwards in the first plane):
// the sentence rules' OLetter, after which the finder's state is its first
// one, whatever came before, and no look-ahead reaches past it.
bool isCaselessLetter(char16_t c)
{
    return c >= 0x0590 && !QChar::isSurrogate(c) && QChar::category(c) == QChar::Letter_Other;
}

// A line separator (or NEL), after which the finder is as at the start of
// a text.
bool isSeparator(char16_t c) { return c == 0x2028 || c == 0x0085; }

} // namespace

// The boundaries of a stretch of the paragraph, read by a finder over that
// stretch alone. From a certain start on they are the paragraph's own; a
// start after a letter (not after a separator) is no boundary, though the
// finder, which starts there, says it is one.
struct MemoSentences::Window {
    Window(const QString &text, int from, int to)
        : start(from)
        , end(to)
        , startIsBoundary(from == 0 || isSeparator(text.at(from - 1).unicode()))
        , finder(QTextBoundaryFinder::Sentence, text.constData() + from, to - from)
    {
    }

    bool isBoundary(int offset)
    {
        if (offset == start)
            return startIsBoundary;
        finder.setPosition(offset - start);
        return finder.isAtBoundary();
    }
    // The last boundary before the offset, or -1 if the window has none.
    int previous(int offset)
    {
        finder.setPosition(offset - start);
        const int found = int(finder.toPreviousBoundary());
        if (found > 0 || (found == 0 && startIsBoundary))
            return start + found;
        return -1;
    }
    // The first boundary after the offset that the window's end leaves
    // certain, or -1.
    int next(int offset, int paragraphLength)
    {
        finder.setPosition(offset - start);
        const int found = int(finder.toNextBoundary());
        if (found < 0 || (start + found == end && end < paragraphLength))
            return -1;
        return start + found;
    }

    int start, end;
    bool startIsBoundary;
    QTextBoundaryFinder finder;
};

// A place at or before the offset where the finder's state is known: the
// paragraph's start, or just after a line separator, a caseless letter, or
// a space or digit after a Latin letter (each leaves the state the first one
// and ends any look-ahead).
int MemoSentences::certainStartBefore(int offset) const
{
    for (int p = std::min(offset, int(m_text.size())) - 1; p >= 0; --p) {
        const char16_t c = m_text.at(p).unicode();
        if (isSeparator(c) || isCaselessLetter(c))
            return p + 1;
        if (p > 0 && isAsciiSpaceOrDigit(c) && isAsciiLetter(m_text.at(p - 1).unicode()))
            return p + 1;
    }
    return 0;
}

// A place after the offset before which every boundary is the paragraph's
// own: its end, or just after a letter or a line separator, which ends any
// look-ahead of the sentence rules.
int MemoSentences::certainEndAfter(int offset) const
{
    const int length = int(m_text.size());
    for (int p = offset; p < length; ++p) {
        const char16_t c = m_text.at(p).unicode();
        if (isAsciiLetter(c) || isSeparator(c) || isCaselessLetter(c))
            return p + 1;
    }
    return length;
}

// As qAccessibleTextBoundaryHelper's sentence: a boundary at the offset that
// starts an item (not the paragraph's end, unless it is empty) starts the
// sentence; else the boundary before it does; the sentence ends at the next
// boundary after its start.
MemoSentences::Range MemoSentences::around(int offset) const
{
    const int length = int(m_text.size());
    offset = std::clamp(offset, 0, length);
    int from = certainStartBefore(offset);
    int to = certainEndAfter(std::min(length, offset + 64));
    int reach = 64;
    for (;;) {
        Window window(m_text, from, to);
        int start = -1;
        if (window.isBoundary(offset) && (offset < length || length == 0))
            start = offset;
        else
            start = window.previous(offset);
        if (start < 0 && from > 0) {
            from = certainStartBefore(std::max(0, std::min(from - 1, offset - reach)));
            reach *= 4;
            continue;
        }
        if (start < 0)
            start = 0;
        if (offset == length)
            return {start, length};
        const int end = window.next(offset, length);
        if (end < 0) {
            to = certainEndAfter(std::min(length, std::max(to, offset + reach)));
            reach *= 4;
            continue;
        }
        return {start, end};
    }
}
