#pragma once

#include "fieldsnapshot.h"
#include "fieldstep.h"
#include "replayoutcome.h"

struct KnownDifference;

using ReplayOutcome = ReplayOutcomeOf<KnownDifference>;

enum class Excusing { IntendedAndAwaitingMend, IntendedOnly };

// What FIELD_DIFF_EXCUSE asks for: "intended" excuses only the intended
// differences, so that the faults awaiting a mend show as well.
Excusing excusingAsAsked();

// Replays the steps into a new pair of fields, comparing after each.
ReplayOutcome replayed(const FieldSteps &steps, Excusing excusing = Excusing::IntendedAndAwaitingMend);
