// The output window's text area against Qt's text area, side by side, on
// X11 (where the keys are bound as on a Linux desktop, the middle button
// pastes and there is a primary selection): the rows the differential
// fuzzer found, each a run of steps, and random runs from a fixed seed, on
// short lines and on a snippet whose address is tens or hundreds of
// thousands of characters long. After every step both must hold the same
// text, caret and anchor, clipboard and primary selection, scroll bars and
// pixels, save for the differences the harness knows.
// MEMO_DIFF_SEED, MEMO_DIFF_SEQUENCES and MEMO_DIFF_LONG_SEQUENCES choose
// other random runs; MEMO_DIFF_TRACE=1 prints what both hold after each
// step; MEMO_DIFF_ROW replays one run given as a row's steps.
#include "memo_diff_rows.h"
#include "memoknowndifferences.h"
#include "memominimiser.h"
#include "memoreplay.h"
#include "memoseededsequences.h"
#include "memostepscript.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

QString failure(const MemoSteps &steps, const MemoReplayOutcome &outcome)
{
    return QStringLiteral("after step %1 (%2): %3 differs, Qt %4, ours %5")
        .arg(outcome.at + 1)
        .arg(MemoStepScript::written(steps[outcome.at]).left(200), outcome.difference->what, outcome.difference->qt,
            outcome.difference->ours);
}

// MEMO_DIFF_PICTURES=directory keeps what both viewports showed at a
// difference.
void savePictures(const MemoReplayOutcome &outcome, const QString &name)
{
    const QString directory = qEnvironmentVariable("MEMO_DIFF_PICTURES");
    if (directory.isEmpty() || !outcome.difference)
        return;
    outcome.qtPicture.save(QStringLiteral("%1/%2-qt.png").arg(directory, name));
    outcome.oursPicture.save(QStringLiteral("%1/%2-ours.png").arg(directory, name));
}

int fromEnvironment(const char *name, int otherwise)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : otherwise;
}

// Random runs from a seed; the first difference not known is shortened and
// printed as a row for the table, or with MEMO_DIFF_ALL=1 one for each
// thing that differs after each kind of step.
void compareSeeded(MemoStepDecoder::Lines lines, int sequences)
{
    const std::uint32_t seed = std::uint32_t(fromEnvironment("MEMO_DIFF_SEED", 1));
    const bool all = qEnvironmentVariableIsSet("MEMO_DIFF_ALL");
    std::map<QString, int> known;
    std::size_t steps = 0, knownMet = 0;
    QStringList rows;
    QSet<QString> seen;
    for (int index = 0; index < sequences; ++index) {
        const MemoSteps sequence = memoSeededSequence(seed, std::uint32_t(index), lines);
        const MemoReplayOutcome outcome = replayedMemo(sequence);
        steps += outcome.differsUnexplained() ? outcome.at + 1 : sequence.size();
        knownMet += outcome.knownMet;
        if (outcome.known)
            ++known[QString::fromLatin1(outcome.known->id)];
        if (!outcome.differsUnexplained())
            continue;
        const QString kind =
            outcome.difference->what + MemoStepScript::written(sequence[outcome.at]).section(u' ', 0, 0);
        if (all && seen.contains(kind))
            continue;
        seen.insert(kind);
        const MemoSteps shortest = minimisedMemoRun(sequence);
        const MemoReplayOutcome again = replayedMemo(shortest);
        const MemoReplayOutcome &shown = again.differsUnexplained() ? again : outcome;
        const MemoSteps &shownSteps = again.differsUnexplained() ? shortest : sequence;
        savePictures(shown, QString::number(index));
        rows << QStringLiteral("sequence %1: %2\n    %3")
                    .arg(index)
                    .arg(failure(shownSteps, shown), memoTableRow(shownSteps, *shown.difference));
        if (!all)
            break;
    }
    qInfo("seed %u: %d sequences, %zu steps, %zu known differences met", seed, sequences, steps, knownMet);
    for (const auto &[id, count] : known)
        qInfo("  first known difference met, in %d runs: %s", count, qPrintable(id));
    if (!rows.isEmpty())
        QFAIL(qPrintable(rows.join(u'\n')));
}

} // namespace

class MemoDiffTest : public QObject {
    Q_OBJECT

private slots:
    void foundRowsEndAsInQtsTextArea_data();
    void foundRowsEndAsInQtsTextArea();
    void knownRowsEndAtTheirKnownDifference_data();
    void knownRowsEndAtTheirKnownDifference();
    void seededShortLinesEndAsInQtsTextArea();
    void seededLongLinesEndAsInQtsTextArea();
};

void MemoDiffTest::foundRowsEndAsInQtsTextArea_data()
{
    QTest::addColumn<QString>("steps");
    if (qEnvironmentVariableIsSet("MEMO_DIFF_ROW")) {
        QTest::newRow("MEMO_DIFF_ROW") << qEnvironmentVariable("MEMO_DIFF_ROW");
        return;
    }
    addFoundMemoRows();
}

void MemoDiffTest::foundRowsEndAsInQtsTextArea()
{
    QFETCH(QString, steps);
    const std::optional<MemoSteps> read = MemoStepScript::read(steps);
    QVERIFY2(read, qPrintable(steps));
    QCOMPARE(MemoStepScript::written(*read), steps);
    const MemoReplayOutcome outcome = replayedMemo(*read);
    savePictures(outcome, QStringLiteral("row"));
    if (outcome.differsUnexplained())
        QFAIL(qPrintable(failure(*read, outcome)));
    if (outcome.known)
        qInfo("%s (%s): %s", outcome.known->id, outcome.known->description, outcome.known->reason);
}

void MemoDiffTest::knownRowsEndAtTheirKnownDifference_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("known");
    addKnownMemoRows();
}

void MemoDiffTest::knownRowsEndAtTheirKnownDifference()
{
    QFETCH(QString, steps);
    QFETCH(QString, known);
    const std::vector<MemoKnownDifference> &all = MemoKnownDifferences::all();
    QVERIFY2(std::any_of(all.begin(), all.end(),
                 [&](const MemoKnownDifference &difference) { return known == QLatin1String(difference.id); }),
        qPrintable(known + QStringLiteral(" names no known difference")));
    const std::optional<MemoSteps> read = MemoStepScript::read(steps);
    QVERIFY(read);
    const MemoReplayOutcome outcome = replayedMemo(*read);
    if (outcome.differsUnexplained())
        QFAIL(qPrintable(failure(*read, outcome)));
    QVERIFY2(outcome.known, "the run ends as in Qt's text area");
    QCOMPARE(QString::fromLatin1(outcome.known->id), known);
}

void MemoDiffTest::seededShortLinesEndAsInQtsTextArea()
{
    compareSeeded(MemoStepDecoder::Lines::Short, fromEnvironment("MEMO_DIFF_SEQUENCES", 150));
}

void MemoDiffTest::seededLongLinesEndAsInQtsTextArea()
{
    compareSeeded(MemoStepDecoder::Lines::Long, fromEnvironment("MEMO_DIFF_LONG_SEQUENCES", 12));
}

QTEST_MAIN(MemoDiffTest)
#include "test_memo_diff.moc"
