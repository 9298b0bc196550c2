// Graphemes: grapheme boundaries found in a window of a long text.

#include "graphemes.h"

#include <QString>

#include <algorithm>

namespace {

// A printable ASCII character after another ASCII one always starts a
// grapheme; a window starts at one found not far back, or not much further.
int certainStart(const QString &text, int from)
{
    constexpr int margin = 32, furthest = 1024;
    int start = std::max(0, from - margin);
    const int limit = std::max(0, from - furthest);
    const auto ascii = [&text](int i) { return text.at(i).unicode() < 0x80; };
    while (start > limit && !(ascii(start - 1) && text.at(start).unicode() >= 0x20 && ascii(start)))
        --start;
    return start;
}

} // namespace

Graphemes::Graphemes(const QString &text, int from, int to)
    : m_start(certainStart(text, from))
    , m_finder(
          QTextBoundaryFinder::Grapheme, text.constData() + m_start, std::min<qsizetype>(text.size(), to + 2) - m_start)
{
}

bool Graphemes::isBoundary(int position)
{
    m_finder.setPosition(position - m_start);
    return m_finder.isAtBoundary();
}
