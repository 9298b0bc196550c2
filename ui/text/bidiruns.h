#pragma once

#include <QStringView>

#include <vector>

// The Unicode bidirectional algorithm (ICU's) over a whole line: the runs of
// characters at one embedding level, in logical order, and the visual order
// of any sequence of such runs.
class BidiRuns {
public:
    struct Run {
        int start = 0, length = 0;
        int level = 0; // odd where the run reads right to left
    };

    // The line's runs, with a paragraph level of 1 for a right-to-left line.
    static std::vector<Run> of(QStringView text, bool rightToLeft);
    // Where each of the runs with these levels stands from the left: the
    // indexes of the runs, leftmost first.
    static std::vector<int> visualOrder(const std::vector<quint8> &levels);
    // How many characters of the text can make a line of one direction
    // read otherwise: right-to-left letters, Arabic digits and the explicit
    // direction controls.
    static qsizetype countDirectional(QStringView text);
    // Whether the UTF-16 unit may be part of such a character: none below
    // the Hebrew block is, each of them reads left to right or takes its
    // direction from its neighbours.
    static constexpr bool mayBeDirectional(char16_t unit) { return unit >= 0x0590; }
    // How many explicit embeddings, overrides, isolates and their ends the
    // text holds.
    static qsizetype countControls(QStringView text);
};
