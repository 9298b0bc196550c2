/*
 * Replays a run once to find the step that ends it unexplained, then searches for a shorter run by
 * replaying candidates in new pairs.
 */
#include "memominimiser.h"

#include "memostepscript.h"
#include "stepminimiser.h"
#include "tablerow.h"

MemoSteps minimisedMemoRun(const MemoSteps &steps, int replays)
{
    const MemoReplayOutcome outcome = replayedMemo(steps);
    if (!outcome.differsUnexplained())
        return steps;
    const QString what = outcome.difference->what;
    StepMinimiser<MemoSteps> minimiser(
        [&](const MemoSteps &candidate) {
            const MemoReplayOutcome again = replayedMemo(candidate);
            // The same thing must still differ, or shortening a run about its text could drift to
            // one about its pixels.
            return again.differsUnexplained() && again.difference->what == what;
        },
        replays);
    // Later steps played no part: if outcome.at is 4, the first five are kept.
    return minimiser.shortest(MemoSteps(steps.begin(), steps.begin() + outcome.at + 1));
}

QString memoTableRow(const MemoSteps &steps, const Difference &difference)
{
    const QString name = QStringLiteral("%1: Qt %2, ours %3").arg(difference.what, difference.qt, difference.ours);
    return tableRowOf(name, MemoStepScript::written(steps));
}
