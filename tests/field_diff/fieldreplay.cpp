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

ReplayOutcome replayed(const FieldSteps &steps, Excusing excusing)
{
    FieldPair pair;
    FieldPair::Snapshots before = pair.snapshots();
    const auto instead = [](const FieldStep &step) {
        return [&step](QLineEdit &qt) { return qtDoesInstead(step, qt); };
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        FieldPair::Snapshots after = pair.step(steps[i], instead(steps[i]));
        if (const std::optional<Difference> difference = firstDifference(after.qt, after.ours)) {
            const FieldSteps earlier(steps.begin(), steps.begin() + i);
            const StepContext context{steps[i], before.qt, before.ours, after.qt, after.ours, *difference, earlier};
            return {difference, i, knownAs(context, excusing), after.qt.picture, after.ours.picture};
        }
        before = std::move(after);
    }
    return {};
}
