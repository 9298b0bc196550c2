/*
 * Shortens a failing run of steps and writes it as a row of a table test. The run is replayed once
 * to find where it ends and what differs there, then shorter candidates are kept only if their
 * replay meets the same condition. A run without the sought difference comes back unchanged.
 */
#include "minimiser.h"

#include "knowndifferences.h"
#include "stepminimiser.h"
#include "stepscript.h"
#include "tablerow.h"

FieldSteps minimised(const FieldSteps &steps, Excusing excusing, int replays)
{
    TallyPause pause;
    const ReplayOutcome outcome = replayed(steps, excusing);
    if (!outcome.differsUnexplained())
        return steps;
    // Only the thing that differs must stay the same; the two values may change as texts shrink.
    const QString what = outcome.difference->what;
    StepMinimiser<FieldSteps> minimiser(
        [&](const FieldSteps &candidate) {
            const ReplayOutcome again = replayed(candidate, excusing);
            return again.differsUnexplained() && again.difference->what == what;
        },
        replays);
    // Steps after the one at outcome.at go first: with at 4, five steps are left to shorten.
    const FieldSteps shortest = minimiser.shortest(FieldSteps(steps.begin(), steps.begin() + outcome.at + 1));
    pause.skipNextReplayOf(shortest);
    return shortest;
}

FieldSteps minimisedToKnown(const FieldSteps &steps, int replays)
{
    TallyPause pause;
    const ReplayOutcome outcome = replayed(steps);
    if (!outcome.known)
        return steps;
    // A candidate that meets another known difference, or none, is rejected.
    StepMinimiser<FieldSteps> minimiser(
        [&](const FieldSteps &candidate) { return replayed(candidate).known == outcome.known; }, replays);
    const FieldSteps shortest = minimiser.shortest(FieldSteps(steps.begin(), steps.begin() + outcome.at + 1));
    pause.skipNextReplayOf(shortest);
    return shortest;
}

QString tableRow(const FieldSteps &steps, const Difference &difference)
{
    const QString name = QStringLiteral("%1: Qt %2, field %3").arg(difference.what, difference.qt, difference.ours);
    return tableRowOf(name, StepScript::written(steps));
}

QString tableRow(const FieldSteps &steps, const Difference &difference, const KnownDifference &known)
{
    QString row = tableRow(steps, difference);
    row.chop(1); // the closing semicolon
    return row + QStringLiteral(" << QStringLiteral(\"%1\");").arg(QLatin1String(known.id));
}
