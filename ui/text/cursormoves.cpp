// CursorMoves: Qt's moves, read over the text, graphemes found in a window.

#include "cursormoves.h"

#include "graphemes.h"

#include <QString>

#include <algorithm>

namespace {

// Characters a word move stops at, as QTextEngine::atWordSeparator lists them.
bool isSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\':
        return true;
    default:
        return false;
    }
}

// The whiteSpace attribute of Qt's layout (QUnicodeTools' getWhiteSpaces).
bool isBlank(QChar c) { return c.isSpace(); }

// How far a grapheme is looked for either side, past which any place is
// taken as a boundary.
constexpr int graphemeReach = 64;

} // namespace

bool CursorMoves::isWordSeparator(QChar c) { return isSeparator(c); }

// As QTextLayout::nextCursorPosition.
int CursorMoves::next(const QString &text, int position, QTextLayout::CursorMode mode)
{
    const int length = int(text.size());
    if (position < 0 || position >= length)
        return position;
    if (mode == QTextLayout::SkipCharacters) {
        Graphemes graphemes(text, position, std::min(length, position + graphemeReach));
        ++position;
        while (position < length && !graphemes.isBoundary(position))
            ++position;
        return position;
    }
    if (isSeparator(text.at(position))) {
        ++position;
        while (position < length && isSeparator(text.at(position)))
            ++position;
    } else {
        while (position < length && !isBlank(text.at(position)) && !isSeparator(text.at(position)))
            ++position;
    }
    while (position < length && isBlank(text.at(position)))
        ++position;
    return position;
}

// As QTextLayout::previousCursorPosition.
int CursorMoves::previous(const QString &text, int position, QTextLayout::CursorMode mode)
{
    if (position <= 0 || position > text.size())
        return position;
    if (mode == QTextLayout::SkipCharacters) {
        Graphemes graphemes(text, std::max(0, position - graphemeReach), position);
        --position;
        while (position > 0 && !graphemes.isBoundary(position))
            --position;
        return position;
    }
    while (position > 0 && isBlank(text.at(position - 1)))
        --position;
    if (position > 0 && isSeparator(text.at(position - 1))) {
        --position;
        while (position > 0 && isSeparator(text.at(position - 1)))
            --position;
    } else {
        while (position > 0 && !isBlank(text.at(position - 1)) && !isSeparator(text.at(position - 1)))
            --position;
    }
    return position;
}
