// The address field's model on its own, with no widget: each edit is told
// as one change record, and the text, caret and selection and the undo steps
// come out as in Qt's line edit.
#include "linecontrol.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// One LineChange copied out for comparison: removed stood at position and inserted took its place.
// The comparison covers whole too, so a row that leaves it out expects false.
struct Record {
    int position;
    QString removed, inserted;
    bool whole = false;
    bool operator==(const Record &) const = default;
};

using Steps = std::function<void(LineControl &)>;

// Shown when a row fails: {1, "bc", "XY"} reads 1:"bc"->"XY". The texts go in through one arg
// call, so a %1 inside them is not taken for a place marker.
QString describe(const std::vector<Record> &records)
{
    QStringList shown;
    for (const Record &record : records)
        shown.append(QStringLiteral("%1:\"%2\"->\"%3\"%4")
                         .arg(record.position)
                         .arg(record.removed, record.inserted, record.whole ? QStringLiteral(" (whole)") : QString()));
    return shown.join(QStringLiteral(", "));
}

// Goes by UTF-16 unit, so a surrogate pair would arrive as two halves; the row with an emoji
// inserts its string whole instead. Each call is told as its own change, though one undo takes the
// run back.
void typeEach(LineControl &control, const QString &text)
{
    for (const QChar c : text)
        control.insert(QString(c));
}

void repeat(int times, const std::function<void()> &act)
{
    for (int i = 0; i < times; ++i)
        act();
}

// The start counts from the caret: -1 with length 1 replaces the character before it. An empty
// commit string then only removes.
void replaceByInputMethod(LineControl &control, const QString &commit, int start, int length)
{
    QInputMethodEvent event;
    event.setCommitString(commit, start, length);
    control.processInputMethodEvent(event);
}

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(std::vector<Record>)

class LineControlTest : public QObject {
    Q_OBJECT

private slots:
    void editsAreToldOnceEach_data();
    void editsAreToldOnceEach();
    void maximumLengthCutsInput();
    void modifiedFollowsTheUndoHistory_data();
    void modifiedFollowsTheUndoHistory();
};

// The records take in the edits that set a row up, since the listener is there before the steps
// run. A cursor that differs from the anchor means a selection, with the cursor at its moving end.
void LineControlTest::editsAreToldOnceEach_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<std::vector<Record>>("records");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("anchor");

    // The three removals at 2, 1 and 0 come back as a single insertion at 0, with the caret at 3,
    // where it stood before the first backspace.
    QTest::newRow("backspaces in a row come back in order")
        << Steps([](LineControl &c) {
               typeEach(c, QStringLiteral("abc"));
               repeat(3, [&] { c.backspace(); });
               c.undo();
           })
        << std::vector<Record>{{0, {}, "a"}, {1, {}, "b"}, {2, {}, "c"}, {2, "c", {}}, {1, "b", {}}, {0, "a", {}},
               {0, {}, "abc"}}
        << QStringLiteral("abc") << 3 << 3;
    // Here the text closes up under a caret that stays at 0, so the removals share one position
    // and must be rejoined in the order they were made, not in reverse.
    QTest::newRow("deletes in a row come back in order") << Steps([](LineControl &c) {
        c.setText(QStringLiteral("abc"));
        c.setCursorPosition(0);
        repeat(3, [&] { c.del(); });
        c.undo();
    }) << std::vector<Record>{{0, {}, "abc", true}, {0, "a", {}}, {0, "b", {}}, {0, "c", {}}, {0, {}, "abc"}}
                                                         << QStringLiteral("abc") << 0 << 0;
    // The emoji takes units 1 and 2. One backspace from 3 must remove both and leave the caret at
    // 1.
    QTest::newRow("a surrogate pair goes whole") << Steps([](LineControl &c) {
        c.insert(QStringLiteral("x\U0001F600"));
        c.backspace();
    }) << std::vector<Record>{{0, {}, QStringLiteral("x\U0001F600")}, {1, QStringLiteral("\U0001F600"), {}}}
                                                 << QStringLiteral("x") << 1 << 1;
    // Start 1 and length 2 select "bc". The undo swaps the removed and inserted texts and brings
    // the selection back, anchor 1 and cursor 3.
    QTest::newRow("a paste over a selection is one change, and its undo another") << Steps([](LineControl &c) {
        c.setText(QStringLiteral("abcd"));
        c.setSelection(1, 2);
        c.paste(QStringLiteral("XY"));
        c.undo();
    }) << std::vector<Record>{{0, {}, "abcd", true}, {1, "bc", "XY"}, {1, "XY", "bc"}}
                                                                                  << QStringLiteral("abcd") << 3 << 1;
    // The marked move back from 2 to 1 selects "b". Its removal and the backspace are told apart
    // but undone as one, and the selection returns with its direction, cursor 1 and anchor 2.
    QTest::newRow("a backspace after a selection's removal is undone with it") << Steps([](LineControl &c) {
        typeEach(c, QStringLiteral("ab"));
        c.moveCharacter(false, true);
        c.del();
        c.backspace();
        c.undo();
    }) << std::vector<Record>{{0, {}, "a"}, {1, {}, "b"}, {1, "b", {}}, {0, "a", {}}, {0, {}, "ab"}}
                                                                               << QStringLiteral("ab") << 1 << 2;
    // Without the selection between them, the two insertions would be one run of typing and go
    // together. The "#" lands at 1, the end the selection collapsed to, and the undo takes it
    // alone.
    QTest::newRow("select all ends the step") << Steps([](LineControl &c) {
        c.insert(QStringLiteral("."));
        c.selectAll();
        c.collapseSelection(true);
        c.insert(QStringLiteral("#"));
        c.undo();
    }) << std::vector<Record>{{0, {}, "."}, {1, {}, "#"}, {1, "#", {}}}
                                              << QStringLiteral(".") << 1 << 1;
    // The undo brings back "a" and leaves its insertion as the latest step. The "/" typed at 1
    // joins that step, so the last undo removes "a/" in one change.
    QTest::newRow("typing after an undo joins the step before") << Steps([](LineControl &c) {
        c.insert(QStringLiteral("a"));
        c.backspace();
        c.undo();
        c.insert(QStringLiteral("/"));
        c.undo();
    }) << std::vector<Record>{{0, {}, "a"}, {0, "a", {}}, {0, {}, "a"}, {1, {}, "/"}, {0, "a/", {}}}
                                                                << QString() << 0 << 0;
    // A plain backspace, undone, leaves no selection; this removal comes back selected, from
    // anchor 1 to cursor 0.
    QTest::newRow("an input method's replacement, undone, selects what it replaced") << Steps([](LineControl &c) {
        c.insert(QStringLiteral("\u00e9"));
        replaceByInputMethod(c, {}, -1, 1);
        c.undo();
    }) << std::vector<Record>{{0, {}, "\u00e9"}, {0, "\u00e9", {}}, {0, {}, "\u00e9"}}
                                                                                     << QStringLiteral("\u00e9") << 0
                                                                                     << 1;
    // A negative length selects backwards, anchor 2 and cursor 0. The empty event must add no
    // record and leave both ends alone.
    QTest::newRow("an input-method event with nothing in it keeps the selection") << Steps([](LineControl &c) {
        c.insert(QStringLiteral("ab"));
        c.setSelection(2, -2);
        replaceByInputMethod(c, {}, 0, 0);
    }) << std::vector<Record>{{0, {}, "ab"}} << QStringLiteral("ab") << 0 << 2;
    // Only the second call is silent. Clearing the text is again a whole change, with the old text
    // as removed.
    QTest::newRow("the same text set again is no change") << Steps([](LineControl &c) {
        c.setText(QStringLiteral("same"));
        c.setText(QStringLiteral("same"));
        c.setText({});
    }) << std::vector<Record>{{0, {}, "same", true}, {0, "same", {}, true}}
                                                          << QString() << 0 << 0;
}

void LineControlTest::editsAreToldOnceEach()
{
    QFETCH(Steps, steps);
    QFETCH(std::vector<Record>, records);
    LineControl control;
    // No widget hands the layout a font, so it is set here before the first edit.
    control.layout().setFont(QFont());
    std::vector<Record> told;
    control.setListener([&](const LineChange &change) {
        told.push_back({change.position, change.removed, change.inserted, change.whole});
    });
    steps(control);
    // The records are checked first, and the message lists both sequences, since a wrong one
    // usually explains a wrong text or caret below.
    QVERIFY2(told == records, qPrintable(describe(told) + QStringLiteral(" where ") + describe(records)));
    QTEST(control.text(), "text");
    QTEST(control.cursor(), "cursor");
    QTEST(control.anchor(), "anchor");
}

void LineControlTest::maximumLengthCutsInput()
{
    LineControl control;
    control.setMaxLength(3);
    // False tells that input was cut, not that nothing went in: "abc" is kept.
    QVERIFY(!control.insert(QStringLiteral("abcdef")));
    QCOMPARE(control.text(), QStringLiteral("abc"));
    // The field is full, but an empty insertion loses nothing, so it succeeds.
    QVERIFY(control.insert({}));
    // A lower limit cuts the text already there and leaves nothing to undo.
    control.setMaxLength(2);
    QCOMPARE(control.text(), QStringLiteral("ab"));
    QVERIFY(!control.isUndoAvailable());
}

void LineControlTest::modifiedFollowsTheUndoHistory_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("modified");
    QTest::newRow("typed") << Steps([](LineControl &c) { typeEach(c, QStringLiteral("ab")); }) << true;
    QTest::newRow("undone back to the text as set") << Steps([](LineControl &c) {
        typeEach(c, QStringLiteral("ab"));
        c.undo();
    }) << false;
    QTest::newRow("undone and redone") << Steps([](LineControl &c) {
        typeEach(c, QStringLiteral("ab"));
        c.undo();
        c.redo();
    }) << true;
    // Moving the caret ends the run, so "c" is a step of its own. The undo goes from the
    // unmodified "cab" back to "ab", which counts as modified although it is older.
    QTest::newRow("called unmodified, then undone past it") << Steps([](LineControl &c) {
        typeEach(c, QStringLiteral("ab"));
        c.setCursorPosition(0);
        typeEach(c, QStringLiteral("c"));
        c.setModified(false);
        c.undo();
    }) << true;
    QTest::newRow("called unmodified, undone and redone back to it") << Steps([](LineControl &c) {
        typeEach(c, QStringLiteral("ab"));
        c.setModified(false);
        c.undo();
        c.redo();
    }) << false;
    // The "c" continues the same run, yet it must still move the text off the place called
    // unmodified.
    QTest::newRow("called unmodified inside a run of typing that goes on") << Steps([](LineControl &c) {
        typeEach(c, QStringLiteral("ab"));
        c.setModified(false);
        typeEach(c, QStringLiteral("c"));
    }) << true;
    // Calling the text modified gives up the unmodified place at the start, so undoing everything
    // does not reach one.
    QTest::newRow("called modified, everything undone") << Steps([](LineControl &c) {
        c.setModified(true);
        typeEach(c, QStringLiteral("ab"));
        c.undo();
    }) << true;
    QTest::newRow("a text set anew") << Steps([](LineControl &c) {
        c.setModified(true);
        typeEach(c, QStringLiteral("ab"));
        c.setText(QStringLiteral("x"));
    }) << false;
}

// As in Qt's line edit, where the text stands where the history stood when
// it was set or called unmodified, it is not modified.
void LineControlTest::modifiedFollowsTheUndoHistory()
{
    QFETCH(Steps, steps);
    LineControl control;
    control.layout().setFont(QFont());
    steps(control);
    QTEST(control.isModified(), "modified");
}

// A GUI application for the fonts the layout needs, and no widget.
int main(int argc, char *argv[])
{
    // The application must exist before a control lays out text.
    QGuiApplication application(argc, argv);
    LineControlTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_line_control.moc"
