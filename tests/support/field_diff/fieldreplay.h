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
// FIELD_DIFF_TALLY=1 prints, after each run, the known differences it met
// (each once) and whether it ended at an unexplained one.
ReplayOutcome replayed(const FieldSteps &steps, Excusing excusing = Excusing::IntendedAndAwaitingMend);

// While one lives, replays print no tally, nor does the next replay of the
// steps it is given: the minimiser's many replays of one run, and the replay
// of the run it shortened, would swamp the tally of the runs themselves.
class TallyPause {
public:
    TallyPause();
    ~TallyPause();
    TallyPause(const TallyPause &) = delete;
    TallyPause &operator=(const TallyPause &) = delete;
    void skipNextReplayOf(const FieldSteps &steps);
};
