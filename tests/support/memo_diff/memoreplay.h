#pragma once

#include "memopair.h"
#include "memosnapshot.h"
#include "memostep.h"
#include "replayoutcome.h"

struct MemoKnownDifference;

using MemoReplayOutcome = ReplayOutcomeOf<MemoKnownDifference>;

// Replays the steps into a new pair of text areas, comparing after each;
// the text area under test is made as given, else by memoUnderTest().
MemoReplayOutcome replayedMemo(const MemoSteps &steps, const MemoPair::Maker &ours = {});
