#pragma once

#include "fieldsnapshot.h"
#include "fieldstep.h"

#include <vector>

class QLineEdit;

// What the step that met a difference found and left.
struct StepContext {
    const FieldStep &step;
    const FieldSnapshot &qtBefore, &oursBefore, &qt, &ours;
    const Difference &difference;
    // The steps before this one.
    const FieldSteps &earlier;
};

// A way the field differs from Qt's line edit that is known: recognised by
// the step and the difference it leaves, or kept away by having Qt's line
// edit do what the field is meant to do instead.
struct KnownDifference {
    // A short name for it, which the rows that meet it name.
    const char *id;
    // What differs, in a sentence.
    const char *description;
    // Why the field differs, or the issue row that mends it.
    const char *reason;
    bool (*recognises)(const StepContext &context) = nullptr;
    bool (*qtDoesInstead)(const FieldStep &step, QLineEdit &qt) = nullptr;
};

// The one list of the field's differences from Qt's line edit; any other
// difference the comparison meets is a fault.
namespace KnownDifferences {
// Differences the field keeps, each for its reason.
const std::vector<KnownDifference> &intended();
// Faults that mends on their way remove, each naming the row: once
// a mend is merged its entry goes, and the rows it stood for must then pass.
const std::vector<KnownDifference> &awaitingMend();
} // namespace KnownDifferences
