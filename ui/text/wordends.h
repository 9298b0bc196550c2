#pragma once

class QString;

// Where Qt's wrapping of a paragraph ends a word (QTextLine::layout_helper):
// before a blank it may break at, or where the line breaking rules
// (QTextBoundaryFinder's Line) allow a break; and where the blanks after it
// end. A run of ASCII letters and digits, which never breaks, is skipped
// without asking the rules, so that a word megabytes long costs a pass.
class WordEnds {
public:
    // The end of the word that starts at the position, after one character
    // at least.
    static int wordEnd(const QString &text, int position);
    // Where the next line starts after a word that fills it alone: past
    // the blanks after it, or one tab.
    static int blanksEnd(const QString &text, int position);
};
