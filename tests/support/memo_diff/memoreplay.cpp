/*
 * Does each step to a new pair of text areas and compares what the two then hold, stopping at the
 * first difference that no known one accounts for. Some known differences are taken out of Qt's
 * snapshot before the comparison; the others are recognised after it, from the snapshots before
 * and after the step. A recognised one is counted and the pair set up afresh, so that later steps
 * do not inherit it.
 */
#include "memoreplay.h"

#include "memoknowndifferences.h"
#include "memostepscript.h"
#include "tmemoundertest.h"

namespace {

// The first entry in the list's order wins; entries without a recogniser, such as
// plain-text-copies, act through leaveOut instead and are passed over.
const MemoKnownDifference *knownAs(const MemoStepContext &context)
{
    for (const MemoKnownDifference &known : MemoKnownDifferences::all())
        if (known.recognises && known.recognises(context))
            return &known;
    return nullptr;
}

QString line(const MemoSnapshot &shot)
{
    return QStringLiteral("length %1, position %2, anchor %3, scrolled %4 %5 of %6 %7")
        .arg(shot.text.size())
        .arg(shot.position)
        .arg(shot.anchor)
        .arg(shot.horizontal.value)
        .arg(shot.vertical.value)
        .arg(shot.horizontal.maximum)
        .arg(shot.vertical.maximum);
}

// MEMO_DIFF_TRACE=1 prints what both text areas hold after each step.
void trace(std::size_t index, const MemoStep &step, const MemoPair::Snapshots &after)
{
    static const bool tracing = qEnvironmentVariableIsSet("MEMO_DIFF_TRACE");
    if (!tracing)
        return;
    qInfo("step %zu: %s\n  Qt    %s\n  ours  %s", index + 1, qPrintable(MemoStepScript::written(step).left(120)),
        qPrintable(line(after.qt)), qPrintable(line(after.ours)));
}

} // namespace

// A known difference leaves the two apart; both are then set to what Qt's
// text area shows, afresh, and the run goes on from there, so that one
// known difference does not end it.
MemoReplayOutcome replayedMemo(const MemoSteps &steps, const MemoPair::Maker &ours)
{
    MemoPair pair(ours ? ours : MemoPair::Maker(memoUnderTest));
    MemoPair::Snapshots before = pair.snapshots();
    MemoReplayOutcome outcome;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        MemoPair::Snapshots after = pair.step(steps[i]);
        MemoKnownDifferences::leaveOut(after.qt);
        trace(i, steps[i], after);
        if (const std::optional<Difference> difference = firstDifference(after.qt, after.ours)) {
            const MemoSteps earlier(steps.begin(), steps.begin() + i);
            const MemoStepContext context{steps[i], before.qt, before.ours, after.qt, after.ours, *difference, earlier};
            const MemoKnownDifference *known = knownAs(context);
            if (!known)
                return {difference, i, nullptr, after.qt.picture, after.ours.picture, outcome.knownMet};
            // Only the first known difference is kept, with its step and pictures, and sets the
            // count to 1; later ones just raise it to 2, 3 and so on.
            if (outcome.knownMet++ == 0)
                outcome = {difference, i, known, after.qt.picture, after.ours.picture, 1};
            after = pair.resynchronised();
            // These snapshots are taken anew, so Qt's needs the same things left out before it
            // serves as the next step's before.
            MemoKnownDifferences::leaveOut(after.qt);
        }
        before = std::move(after);
    }
    return outcome;
}
