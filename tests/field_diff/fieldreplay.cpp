#include "fieldreplay.h"

#include "fieldpair.h"
#include "knowndifferences.h"

#include <QLineEdit>

namespace {

const KnownDifference *knownAs(const StepContext &context, Excusing excusing)
{
    for (const KnownDifference &known : KnownDifferences::intended())
        if (known.recognises && known.recognises(context))
            return &known;
    if (excusing == Excusing::IntendedAndAwaitingMend)
        for (const KnownDifference &known : KnownDifferences::awaitingMend())
            if (known.recognises && known.recognises(context))
                return &known;
    return nullptr;
}

bool qtDoesInstead(const FieldStep &step, QLineEdit &qt)
{
    for (const KnownDifference &known : KnownDifferences::intended())
        if (known.qtDoesInstead && known.qtDoesInstead(step, qt))
            return true;
    return false;
}

} // namespace

// A known difference leaves the two fields apart; both are then set to what
// Qt's line edit shows, afresh, and the run goes on from there, so that one
// known difference does not end it.
ReplayOutcome replayed(const FieldSteps &steps, Excusing excusing)
{
    FieldPair pair;
    FieldPair::Snapshots before = pair.snapshots();
    const auto instead = [](const FieldStep &step) {
        return [&step](QLineEdit &qt) { return qtDoesInstead(step, qt); };
    };
    ReplayOutcome outcome;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        FieldPair::Snapshots after = pair.step(steps[i], instead(steps[i]));
        if (const std::optional<Difference> difference = firstDifference(after.qt, after.ours)) {
            // Some differences outlast the fields' setting afresh (Qt's line
            // edit keeps the layout an empty preedit left): the steps since
            // the start count.
            const FieldSteps earlier(steps.begin(), steps.begin() + i);
            const StepContext context{steps[i], before.qt, before.ours, after.qt, after.ours, *difference, earlier};
            const KnownDifference *known = knownAs(context, excusing);
            if (!known)
                return {difference, i, nullptr, after.qt.picture, after.ours.picture, outcome.knownMet};
            if (outcome.knownMet++ == 0)
                outcome = {difference, i, known, after.qt.picture, after.ours.picture, 1};
            after = pair.resynchronised();
        }
        before = std::move(after);
    }
    return outcome;
}
