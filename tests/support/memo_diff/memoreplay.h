#pragma once

#include "memopair.h"
#include "memosnapshot.h"
#include "memostep.h"

#include <cstddef>
#include <optional>

struct MemoKnownDifference;

// How a run of steps through both text areas went: the first difference
// from Qt's text area that no known one explains, where it ended the run,
// else the first known difference it met, if any.
struct MemoReplayOutcome {
    std::optional<Difference> difference;
    std::size_t at = 0;
    // The known difference, where it was one.
    const MemoKnownDifference *known = nullptr;
    // What both viewports showed at the difference.
    QImage qtPicture, oursPicture;
    // How many known differences the run met.
    std::size_t knownMet = 0;
    bool differsUnexplained() const { return difference && !known; }
};

// Replays the steps into a new pair of text areas, comparing after each;
// the text area under test is made as given, else by memoUnderTest().
MemoReplayOutcome replayedMemo(const MemoSteps &steps, const MemoPair::Maker &ours = {});
