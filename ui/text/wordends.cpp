// WordEnds: a scan over letters and digits, and the line breaking rules
// asked in a window where anything else is met.

#include "wordends.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// The characters read before and after a place where the rules are asked.
constexpr int context = 16;
constexpr int window = 1024;

bool isAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// A blank the line may break at: a non-breaking space keeps its word whole.
bool isBreakableBlank(QChar c) { return c.isSpace() && c.decompositionTag() != QChar::NoBreak; }

} // namespace

int WordEnds::wordEnd(const QString &text, int position)
{
    const int size = int(text.size());
    int at = position + 1;
    while (at < size) {
        while (
            at < size && isAsciiLetterOrDigit(text.at(at).unicode()) && isAsciiLetterOrDigit(text.at(at - 1).unicode()))
            ++at;
        if (at >= size)
            break;
        const int from = std::max(position, at - context), to = std::min(size, at + window);
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.constData() + from, to - from);
        breaks.setPosition(at - from);
        int found = breaks.isAtBoundary() ? at : int(breaks.toNextBoundary()) + from;
        if (found < from)
            found = to;
        for (int blank = at; blank < std::min(found, to); ++blank)
            if (isBreakableBlank(text.at(blank)))
                return blank;
        if (found < to - context || to == size)
            return std::min(found, size);
        at = to - context;
    }
    return size;
}

int WordEnds::blanksEnd(const QString &text, int position)
{
    const int size = int(text.size());
    if (position < size && text.at(position) == u'\t')
        return position + 1;
    while (position < size && isBreakableBlank(text.at(position)) && text.at(position) != u'\t')
        ++position;
    return position;
}
