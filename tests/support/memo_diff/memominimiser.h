#pragma once

#include "memoreplay.h"
#include "memostep.h"

#include <QString>

// Shortens a run of steps that meets an unexplained difference to the
// shortest found that still meets a difference in the same thing, by delta
// debugging: dropping steps, then parts of texts, then shortening repeats
// and pieces; at most the number of replays given.
MemoSteps minimisedMemoRun(const MemoSteps &steps, int replays = 400);

// The steps and their difference as a row of the table test of found
// differences: one line, ready to paste.
QString memoTableRow(const MemoSteps &steps, const Difference &difference);
