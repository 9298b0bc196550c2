#pragma once

#include "fieldreplay.h"
#include "fieldstep.h"

#include <QString>

#include <functional>

// Shortens a run of steps that meets an unexplained difference to the
// shortest found that still meets a difference in the same thing, by delta
// debugging: dropping steps, then parts of texts, then shortening repeats
// and pieces; at most the number of replays given.
FieldSteps minimised(const FieldSteps &steps, Excusing excusing, int replays = 800);
// The same for a run that ends at a known difference: the shortest found
// that ends at the same one.
FieldSteps minimisedToKnown(const FieldSteps &steps, int replays = 800);

// The steps and their difference as a row of the table test of found
// differences: one line, ready to paste.
QString tableRow(const FieldSteps &steps, const Difference &difference);
// The same as a row of the table test of intended differences, naming the
// known difference the steps meet by its identifier.
QString tableRow(const FieldSteps &steps, const Difference &difference, const KnownDifference &known);
