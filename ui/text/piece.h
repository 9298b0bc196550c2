#pragma once

#include <QtGlobal>

// What the layout knows of one piece of a long line: where it sits in the
// bidi order, its measures, and what about its text calls for care when it
// is laid out or changed. Pieces follow each other in the text; a piece's
// start is the sum of the lengths before it.
struct Piece {
    int length = 0;
    // Its bidi embedding level, in a line of both directions: the line's,
    // or that of the one run it holds, ordered beforehand; and whether it
    // holds such a run.
    int level = 0;
    bool holdsOneRun = false;
    // Its advance, where the next piece starts, and its width, which
    // counts the ink its last glyph reaches beyond its advance.
    qreal advance = 0, width = 0;
    qreal ascent = 0, descent = 0, height = 0;
    // Whether it holds a tab, and where along the line it was laid out
    // for its tabs.
    bool holdsTab = false;
    qreal tabOrigin = 0;
    // Whether it holds characters that call for the bidi algorithm.
    bool directional = false;
    // How many direction controls it holds, in a line of both directions.
    int controls = 0;
    // Whether it starts where Qt cuts a run it shapes after 4 Ki
    // characters.
    bool startsAtLengthCut = false;
};
