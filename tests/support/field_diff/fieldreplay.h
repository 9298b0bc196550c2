#pragma once

#include "fieldsnapshot.h"
#include "fieldstep.h"

#include <cstddef>
#include <optional>

struct KnownDifference;

// How a run of steps through both fields went: the first difference from
// Qt's line edit that no known one explains, where it ended the run, else
// the first known difference it met, if any.
struct ReplayOutcome {
    std::optional<Difference> difference;
    std::size_t at = 0;
    // The known difference, where it was one.
    const KnownDifference *known = nullptr;
    // What both fields showed at the difference.
    QImage qtPicture, oursPicture;
    // How many known differences the run met.
    std::size_t knownMet = 0;
    bool differsUnexplained() const { return difference && !known; }
};

enum class Excusing { IntendedAndAwaitingMend, IntendedOnly };

// What FIELD_DIFF_EXCUSE asks for: "intended" excuses only the intended
// differences, so that the faults awaiting a mend show as well.
Excusing excusingAsAsked();

// Replays the steps into a new pair of fields, comparing after each.
ReplayOutcome replayed(const FieldSteps &steps, Excusing excusing = Excusing::IntendedAndAwaitingMend);
