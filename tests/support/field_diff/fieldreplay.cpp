#include "fieldreplay.h"

#include "fieldpair.h"
#include "knowndifferences.h"

#include <QLineEdit>
#include <QStringList>

#include <optional>
#include <set>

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

// FIELD_DIFF_TRACE=1 prints what both fields hold after each step.
void trace(std::size_t index, const FieldPair::Snapshots &after)
{
    static const bool tracing = qEnvironmentVariableIsSet("FIELD_DIFF_TRACE");
    if (!tracing)
        return;
    const auto line = [](const FieldSnapshot &shot) {
        QStringList hits;
        for (const int hit : shot.hits)
            hits << QString::number(hit);
        return QStringLiteral("length %1, caret %2, selection %3 %4, hits %5")
            .arg(shot.text.size())
            .arg(shot.cursor)
            .arg(shot.selectionStart)
            .arg(shot.selectionLength)
            .arg(hits.join(u' '));
    };
    qInfo("step %zu\n  Qt    %s\n  field %s", index + 1, qPrintable(line(after.qt)), qPrintable(line(after.ours)));
}

int tallyPauses = 0;
std::optional<FieldSteps> untallied;

// FIELD_DIFF_TALLY=1: one line for the run, naming the known differences it
// met and whether it ended at an unexplained one.
void tally(const FieldSteps &steps, const std::set<QString> &met, bool unexplained)
{
    static const bool tallying = qEnvironmentVariableIsSet("FIELD_DIFF_TALLY");
    if (!tallying || tallyPauses > 0)
        return;
    if (untallied && *untallied == steps) {
        untallied.reset();
        return;
    }
    const QStringList ids(met.begin(), met.end());
    qInfo("tally: %s%s", qPrintable(ids.join(u' ')), unexplained ? " unexplained" : "");
}

} // namespace

TallyPause::TallyPause() { ++tallyPauses; }
TallyPause::~TallyPause() { --tallyPauses; }
void TallyPause::skipNextReplayOf(const FieldSteps &steps) { untallied = steps; }

Excusing excusingAsAsked()
{
    return qgetenv("FIELD_DIFF_EXCUSE") == "intended" ? Excusing::IntendedOnly : Excusing::IntendedAndAwaitingMend;
}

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
    std::set<QString> met;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        FieldPair::Snapshots after = pair.step(steps[i], instead(steps[i]));
        trace(i, after);
        if (const std::optional<Difference> difference = firstDifference(after.qt, after.ours)) {
            // Some differences outlast the fields' setting afresh (Qt's line
            // edit keeps the layout an empty preedit left): the steps since
            // the start count.
            const FieldSteps earlier(steps.begin(), steps.begin() + i);
            const StepContext context{steps[i], before.qt, before.ours, after.qt, after.ours, *difference, earlier};
            const KnownDifference *known = knownAs(context, excusing);
            if (!known) {
                tally(steps, met, true);
                return {difference, i, nullptr, after.qt.picture, after.ours.picture, outcome.knownMet};
            }
            met.insert(QString::fromLatin1(known->id));
            if (outcome.knownMet++ == 0)
                outcome = {difference, i, known, after.qt.picture, after.ours.picture, 1};
            after = pair.resynchronised();
        }
        before = std::move(after);
    }
    tally(steps, met, false);
    return outcome;
}
