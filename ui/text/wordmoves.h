#pragma once

class QString;

// Moves by words over a whole line, as QTextLayout::nextCursorPosition and
// previousCursorPosition do with SkipWords in qtbase 6.4, on the text as
// Qt's line edit shows it: a move forward passes a run of word separators
// or of other characters and the blanks after it, a move back the blanks
// and the run before them.
class WordMoves {
public:
    // The text must outlive this.
    explicit WordMoves(const QString &text)
        : m_text(text)
    {
    }

    int next(int position) const;
    int previous(int position) const;

private:
    bool isSpaceAt(int position) const;
    bool isSeparatorAt(int position) const;

    const QString &m_text;
};
