// WordMoves: moves by words, as Qt's layout makes them.

#include "wordmoves.h"

#include "displaytext.h"

#include <QString>

#include <cstring>

namespace {

// The characters a move by words stops at (QTextEngine::atWordSeparator in
// qtbase 6.4).
bool isWordSeparator(QChar c)
{
    // Zero is ruled out first because strchr would match it with the string's terminator, and the
    // bound of 0x80 keeps the narrowing to char exact: U+012E would otherwise turn into 0x2E, the
    // full stop.
    return c.unicode() != 0 && c.unicode() < 0x80 &&
        std::strchr(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\", char(c.unicode()));
}

} // namespace

int WordMoves::next(int position) const
{
    const int length = int(m_text.size());
    // A position outside the text comes back unchanged, so the reads below stay in range.
    if (position < 0 || position >= length)
        return position;
    // In "foo, bar" a move from 0 stops at 3, before the comma; from 3 it passes the comma and the
    // blank to 5. From a blank neither run advances and only the blanks are passed.
    if (isSeparatorAt(position)) {
        ++position;
        while (position < length && isSeparatorAt(position))
            ++position;
    } else {
        while (position < length && !isSpaceAt(position) && !isSeparatorAt(position))
            ++position;
    }
    while (position < length && isSpaceAt(position))
        ++position;
    return position;
}

int WordMoves::previous(int position) const
{
    if (position <= 0 || position > int(m_text.size()))
        return position;
    while (position > 0 && isSpaceAt(position - 1))
        --position;
    // Blanks are already behind, so in "foo, bar" a move from 5 reaches 4 and then stops at 3,
    // before the comma.
    if (position > 0 && isSeparatorAt(position - 1)) {
        --position;
        while (position > 0 && isSeparatorAt(position - 1))
            --position;
    } else {
        while (position > 0 && !isSpaceAt(position - 1) && !isSeparatorAt(position - 1))
            --position;
    }
    return position;
}

// No character beyond the first plane is a space.
bool WordMoves::isSpaceAt(int position) const { return DisplayText::shownAs(m_text.at(position)).isSpace(); }

bool WordMoves::isSeparatorAt(int position) const { return isWordSeparator(m_text.at(position)); }
