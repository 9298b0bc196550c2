#pragma once

#include "shapingruns.h"

#include <QtGlobal>

#include <vector>

class QString;

// Where a part of a long paragraph may be laid out from on its own and
// shape, script and order its text as Qt's layout of the whole paragraph
// does: a place where the whole layout starts a run it shapes
// (QTextEngine::itemize, as ShapingRuns reads it), whose character takes the
// same script there as in the whole (QUnicodeTools::initScripts gives a run
// of common characters the script before them, or at the text's start the
// one after), and, in a paragraph of both directions with no explicit
// embedding, a letter, which the bidi algorithm resolves without reading
// what comes before it, outside any pair of brackets (the algorithm's rule
// N0 resolves a pair's brackets by what lies between them, however far
// apart); where Qt 6.9 and later read emoji, no later than where their
// reading first falls out of step with the text (EmojiPresentation).
class ChunkStarts {
public:
    // The text must outlive this; the direction is the paragraph's.
    ChunkStarts(const QString &text, bool rightToLeft);

    // The last such place at or before the position, at or after the last
    // one found (positions are asked in increasing order until reset).
    int before(int position);
    // The first place at or after the position where the whole layout
    // starts a run it shapes, outside any pair of brackets, or the text's
    // end: a chunk ends there, so that
    // its last run holds what the whole layout's does (the lines before
    // the end of a run read glyphs of the next one, QTextLine::layout_helper
    // finding a line's last glyph by an index into the next run's glyphs).
    int runStartAfter(int position) const;
    // The places after from, before to, where the whole layout starts a run
    // it shapes, from at or after the last clean place found.
    std::vector<int> runStartsBetween(int from, int to) const;
    // The units at the end of a part from from to to, laid out alone, that
    // take other emoji than in the whole paragraph, where Qt 6.9 and later
    // read emoji out of step with the text (EmojiPresentation).
    int unsureTail(int from, int to) const;
    // Asks again from a place found before, after the text from there on
    // changed.
    void restartAt(int position);
    // The text has changed as a whole.
    void reset();
    // Whether the paragraph holds characters that call for the bidi
    // algorithm.
    bool isBidirectional() const { return !m_levels.empty(); }
    // The bidi level of the character at the position in such a paragraph;
    // -1 in others.
    int levelAt(int position) const { return m_levels.empty() ? -1 : m_levels[size_t(position)]; }

private:
    std::vector<ShapingRuns::Start> runsBetween(int from, int to) const;
    int readInStepTo(int position) const;
    bool takesItsOwnScript(int position) const;
    bool isResolvedAlone(int position) const;
    void findBracketPairs();
    bool isInsidePair(int position) const { return !m_insidePair.empty() && m_insidePair[size_t(position)]; }

    const QString &m_text;
    bool m_rightToLeft;
    // Each character's bidi level, where the paragraph reads in both
    // directions; empty otherwise.
    std::vector<quint8> m_levels;
    // Whether a cut before the character would part a pair of brackets, in
    // such a paragraph.
    std::vector<bool> m_insidePair;
    bool m_canStartMidParagraph = true;
    // Where a chunk ends at the earliest.
    int m_leastEnd = 0;
    int m_scanFrom = 0;
};
