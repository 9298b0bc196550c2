#pragma once

class QString;

// The sentence that holds a place in one paragraph, as QTextBoundaryFinder's
// Sentence finds it over the whole paragraph, found in a window around the
// place that starts where the finder's state is certain: the paragraph's
// start, after a line separator, after a letter of a script without case,
// or after a Latin letter followed by a space or a digit. The window grows
// until it holds the sentence, so a query costs about the sentence's length
// however long the paragraph.
class MemoSentences {
public:
    struct Range {
        int start = 0;
        int end = 0;
    };

    // The text must outlive this.
    explicit MemoSentences(const QString &text)
        : m_text(text)
    {
    }

    // As qAccessibleTextBoundaryHelper reads a paragraph: from the offset if
    // a sentence starts there, else from the boundary before it, to the
    // boundary after that.
    Range around(int offset) const;

private:
    struct Window;
    int certainStartBefore(int offset) const;
    int certainEndAfter(int offset) const;

    const QString &m_text;
};
