// The address field against Qt's line edit, side by side, on X11 (where the
// keys are bound as on a Linux desktop and the middle button pastes): the
// rows the differential fuzzer found, each a run of steps, and a fixed number
// of random runs from a fixed seed. After every step both must show the same
// text, caret, selection, undo and redo, clipboard, signals, input-method
// answers, hit-tests and pixels, save for the differences the harness knows.
// FIELD_DIFF_SEED and FIELD_DIFF_SEQUENCES choose other random runs;
// FIELD_DIFF_EXCUSE=intended shows the faults awaiting a mend as well;
// FIELD_DIFF_TRACE=1 prints what both fields hold after each step.
#include "field_diff_rows.h"
#include "fieldpair.h"
#include "fieldreplay.h"
#include "knowndifferences.h"
#include "minimiser.h"
#include "seededsequences.h"
#include "stepscript.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

QString failure(const FieldSteps &steps, const ReplayOutcome &outcome)
{
    return QStringLiteral("after step %1 (%2): %3 differs, Qt %4, field %5")
        .arg(outcome.at + 1)
        .arg(StepScript::written(steps[outcome.at]), outcome.difference->what, outcome.difference->qt,
            outcome.difference->ours);
}

// FIELD_DIFF_PICTURES=directory keeps what both fields showed at a
// difference.
void savePictures(const ReplayOutcome &outcome, const QString &name)
{
    const QString directory = qEnvironmentVariable("FIELD_DIFF_PICTURES");
    if (directory.isEmpty() || !outcome.difference)
        return;
    outcome.qtPicture.save(QStringLiteral("%1/%2-qt.png").arg(directory, name));
    outcome.oursPicture.save(QStringLiteral("%1/%2-field.png").arg(directory, name));
}

// Whether a run sets or brings a text longer than one of the layout's
// 4096-character cuts.
bool bringsALongText(const FieldSteps &steps)
{
    return std::any_of(
        steps.begin(), steps.end(), [](const FieldStep &step) { return expanded(step.text).size() > 4096; });
}

} // namespace

class FieldDiffTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FieldPair::quietenInvalidSelectionWarnings(); }
    void foundRowsEndAsInQtsLineEdit_data();
    void foundRowsEndAsInQtsLineEdit();
    void intendedDifferencesAreKnown_data();
    void intendedDifferencesAreKnown();
    void seededSequencesEndAsInQtsLineEdit();
};

void FieldDiffTest::foundRowsEndAsInQtsLineEdit_data()
{
    QTest::addColumn<QString>("steps");
    // FIELD_DIFF_ROW replays one run given as a row's steps.
    if (qEnvironmentVariableIsSet("FIELD_DIFF_ROW")) {
        QTest::newRow("FIELD_DIFF_ROW") << qEnvironmentVariable("FIELD_DIFF_ROW");
        return;
    }
    addFoundRows();
}

void FieldDiffTest::foundRowsEndAsInQtsLineEdit()
{
    QFETCH(QString, steps);
    const std::optional<FieldSteps> read = StepScript::read(steps);
    QVERIFY2(read, qPrintable(steps));
    QCOMPARE(StepScript::written(*read), steps);
    const ReplayOutcome outcome = replayed(*read, excusingAsAsked());
    savePictures(outcome, QStringLiteral("row"));
    if (outcome.differsUnexplained())
        QFAIL(qPrintable(failure(*read, outcome)));
    if (outcome.known)
        qInfo("%s (%s): %s", outcome.known->id, outcome.known->description, outcome.known->reason);
}

void FieldDiffTest::intendedDifferencesAreKnown_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("known");
    addIntendedRows();
}

// A difference the field means to keep is known as such, or, where Qt's
// line edit is made to do as the field does, leaves no difference.
void FieldDiffTest::intendedDifferencesAreKnown()
{
    QFETCH(QString, steps);
    QFETCH(QString, known);
    const std::vector<KnownDifference> &intended = KnownDifferences::intended();
    QVERIFY2(known.isEmpty() ||
            std::any_of(intended.begin(), intended.end(),
                [&](const KnownDifference &difference) { return known == QLatin1String(difference.id); }),
        qPrintable(known + QStringLiteral(" names no intended difference")));
    const std::optional<FieldSteps> read = StepScript::read(steps);
    QVERIFY(read);
    const ReplayOutcome outcome = replayed(*read, Excusing::IntendedOnly);
    if (outcome.differsUnexplained())
        QFAIL(qPrintable(failure(*read, outcome)));
    // Some of Qt's own ways change with its version: a later Qt's line edit
    // may end such a run as the field does.
    if (!outcome.known)
        QSKIP("Qt's line edit ends this run as the field does here");
    QCOMPARE(QString::fromLatin1(outcome.known->id), known);
}

// Random runs from a fixed seed; a difference not known is shortened and
// printed as a row for the table above.
void FieldDiffTest::seededSequencesEndAsInQtsLineEdit()
{
    const std::uint32_t seed =
        qEnvironmentVariableIsSet("FIELD_DIFF_SEED") ? qEnvironmentVariableIntValue("FIELD_DIFF_SEED") : 1;
    const int sequences =
        qEnvironmentVariableIsSet("FIELD_DIFF_SEQUENCES") ? qEnvironmentVariableIntValue("FIELD_DIFF_SEQUENCES") : 200;
    std::map<QString, int> known;
    std::size_t steps = 0, knownMet = 0;
    // Runs of short and of long texts, and of each those that differ.
    int runs[2] = {0, 0}, differing[2] = {0, 0};
    QStringList rows;
    // FIELD_DIFF_ALL=1 goes on past a difference, to list one run for each
    // thing that differs after each kind of step.
    const bool all = qEnvironmentVariableIsSet("FIELD_DIFF_ALL");
    QSet<QString> seen;
    for (int index = 0; index < sequences; ++index) {
        const FieldSteps sequence = seededSequence(seed, std::uint32_t(index));
        const ReplayOutcome outcome = replayed(sequence, excusingAsAsked());
        steps += outcome.differsUnexplained() ? outcome.at + 1 : sequence.size();
        knownMet += outcome.knownMet;
        const bool isLong = bringsALongText(sequence);
        ++runs[isLong];
        differing[isLong] += outcome.differsUnexplained() ? 1 : 0;
        if (outcome.known) {
            const QString id = QString::fromLatin1(outcome.known->id);
            // FIELD_DIFF_ALL=known prints a shortest run for each known
            // difference met.
            if (qgetenv("FIELD_DIFF_ALL") == "known" && !known.count(id)) {
                const FieldSteps shortest = minimisedToKnown(sequence);
                const ReplayOutcome again = replayed(shortest);
                if (again.difference)
                    qInfo("%s, %s (%s):\n    %s", outcome.known->id, outcome.known->description, outcome.known->reason,
                        qPrintable(tableRow(shortest, *again.difference, *outcome.known)));
            }
            ++known[id]; // the first known difference of each run
        }
        if (!outcome.differsUnexplained())
            continue;
        const QString kind = outcome.difference->what + StepScript::written(sequence[outcome.at]).section(u' ', 0, 0);
        if (all && seen.contains(kind))
            continue;
        seen.insert(kind);
        const FieldSteps shortest = minimised(sequence, excusingAsAsked());
        const ReplayOutcome again = replayed(shortest, excusingAsAsked());
        savePictures(again, QString::number(index));
        rows << QStringLiteral("sequence %1: %2\n    %3")
                    .arg(index)
                    .arg(failure(shortest, again.differsUnexplained() ? again : outcome),
                        tableRow(shortest, again.differsUnexplained() ? *again.difference : *outcome.difference));
        if (!all)
            break;
    }
    qInfo("seed %u: %d sequences, %zu steps, %zu known differences met", seed, sequences, steps, knownMet);
    if (all)
        qInfo("  differing: %d of %d runs of short texts, %d of %d of long ones", differing[0], runs[0], differing[1],
            runs[1]);
    for (const auto &[id, count] : known)
        qInfo("  first known difference met, in %d runs: %s", count, qPrintable(id));
    if (!rows.isEmpty())
        QFAIL(qPrintable(rows.join(u'\n')));
}

QTEST_MAIN(FieldDiffTest)
#include "test_field_diff.moc"
