#pragma once

#include "fieldsnapshot.h"
#include "fieldstep.h"

#include <cstddef>
#include <optional>

struct KnownDifference;

// How a run of steps through both fields ended: at the first difference
// from Qt's line edit, known or not, or after the last step.
struct ReplayOutcome {
    std::optional<Difference> difference;
    std::size_t at = 0;
    // The known difference the run ended at, if it was one.
    const KnownDifference *known = nullptr;
    // What both fields showed at the difference.
    QImage qtPicture, oursPicture;
    bool differsUnexplained() const { return difference && !known; }
};

enum class Excusing { IntendedAndAwaitingMend, IntendedOnly };

// Replays the steps into a new pair of fields, comparing after each.
ReplayOutcome replayed(const FieldSteps &steps, Excusing excusing = Excusing::IntendedAndAwaitingMend);
