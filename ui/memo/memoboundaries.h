#pragma once

#include <QAccessible>

#include <utility>

class MemoDocument;
class MemoTextView;

// The piece of a text area's text that holds a position, by the boundaries
// assistive tools ask for, as QAccessible::qAccessibleTextBoundaryHelper
// finds it with a QTextCursor on Qt's document: characters and words by the
// cursor's moves, sentences in the paragraph, lines as the view lays them
// out, paragraphs, or the whole text. Each piece is found around the
// position alone, never by reading the text from its start.
class MemoBoundaries {
public:
    MemoBoundaries(const MemoDocument &document, const MemoTextView &view)
        : m_document(document)
        , m_view(view)
    {
    }

    // The position must lie in the text, from 0 to its end.
    std::pair<int, int> around(int position, QAccessible::TextBoundaryType boundary) const;

private:
    int nextCharacter(int position) const;
    int startOfWord(int position) const;
    int endOfWord(int position) const;
    std::pair<int, int> sentence(int position) const;

    const MemoDocument &m_document;
    const MemoTextView &m_view;
};
