#pragma once

#include "difference.h"

#include <QImage>

#include <cstddef>
#include <optional>

// How a run of steps through a pair went: the first difference from Qt's
// widget that no known one explains, where it ended the run, else the first
// known difference it met, if any.
template <typename Known>
struct ReplayOutcomeOf {
    std::optional<Difference> difference;
    std::size_t at = 0;
    // The known difference, where it was one.
    const Known *known = nullptr;
    // What both widgets showed at the difference.
    QImage qtPicture, oursPicture;
    // How many known differences the run met.
    std::size_t knownMet = 0;
    bool differsUnexplained() const { return difference && !known; }
};
