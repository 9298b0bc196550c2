#pragma once

#include <QtGlobal>

#include <vector>

class QString;

// Where Qt's layout of a line starts the runs it shapes, each on its own
// (QTextEngine::itemize): at a change of bidi level, of script (as
// QUnicodeTools::initScripts finds it: marks and characters common to
// scripts take the run's), either side of a tab, either side of an emoji
// sequence from Qt 6.9 on, and qtShapingLength characters into a run,
// wherever that falls. A text laid out in pieces that start at such places
// is shaped as Qt's one layout of it is.
class ShapingRuns {
public:
    // Qt shapes a run in parts of this many characters.
    static constexpr int qtShapingLength = 4096;

    struct Start {
        int position;
        // Whether a run starts there only because the one before reached
        // qtShapingLength characters.
        bool byLength;
    };

    // The starts after from, before to, of the runs of Qt's layout of the
    // text from one position to the other, from being a place where a
    // character starts. levels, where given, holds the bidi level of each
    // character from from on; without it the line is of one direction.
    static std::vector<Start> of(const QString &text, int from, int to, const quint8 *levels = nullptr);
};
