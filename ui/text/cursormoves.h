#pragma once

#include <QTextLayout>

class QString;

// The caret's moves by characters and by words over a paragraph of any
// length, as QTextLayout::nextCursorPosition and previousCursorPosition
// make them over the whole paragraph: by graphemes, and by words as Qt's
// layout reads them, from the text alone (blanks, QChar::isSpace, and
// QTextEngine::atWordSeparator's separators), so that a move runs across
// lines and chunks as it does in one layout.
class CursorMoves {
public:
    static int next(const QString &text, int position, QTextLayout::CursorMode mode);
    static int previous(const QString &text, int position, QTextLayout::CursorMode mode);
    // A character a move by words stops at (QTextEngine::atWordSeparator).
    static bool isWordSeparator(QChar c);
};
