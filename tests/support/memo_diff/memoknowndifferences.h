#pragma once

#include "memosnapshot.h"
#include "memostep.h"

#include <vector>

// What the step that met a difference found and left.
struct MemoStepContext {
    const MemoStep &step;
    const MemoSnapshot &qtBefore, &oursBefore, &qt, &ours;
    const Difference &difference;
    // The steps before this one.
    const MemoSteps &earlier;
};

// A way the text area differs from Qt's that is known: recognised by the
// step and the difference it leaves, or taken out of Qt's snapshot before
// the two are compared.
struct MemoKnownDifference {
    // A short name for it, which the rows that meet it name.
    const char *id;
    // What differs, in a sentence.
    const char *description;
    // Why the text area differs.
    const char *reason;
    bool (*recognises)(const MemoStepContext &context) = nullptr;
    void (*leftOut)(MemoSnapshot &qt) = nullptr;
};

// The one list of the text area's differences from Qt's; any other
// difference the comparison meets is a fault.
namespace MemoKnownDifferences {
const std::vector<MemoKnownDifference> &all();
// Qt's snapshot with what the known differences take out of it.
void leaveOut(MemoSnapshot &qt);
} // namespace MemoKnownDifferences
