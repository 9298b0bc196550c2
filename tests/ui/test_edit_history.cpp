// Undo and redo in the address field against Qt's line edit: the same steps
// on both, through the keyboard, the middle button and the context menu, must
// leave the same text, caret and selection, for short pastes and for pastes
// long enough to be kept whole. Runs on X11, where the middle button pastes
// the PRIMARY selection.
#include "tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Action = std::function<void(QLineEdit &)>;

// Replays lists of named actions on line edits and checks what they leave. Each helper wraps an
// action in a Step whose function takes a QLineEdit reference, so that one list can drive Qt's
// QLineEdit and TEdit alike. The first test runs every step on both and compares them after it,
// stopping at the first difference; the second runs TEdit alone against a written text and caret.
// Both begin with prepare. The clipboard is shared by the edits, so the pasting steps fill it just
// before they use it.
struct Step {
    const char *name;
    Action act;
};

// Longer than the field keeps character by character.
const QString longText = QStringLiteral("%2F").repeated(25000);

// The text serves both as the step's name and as the keys to press. Only the pointer is captured,
// so it must outlive the step, as the string literals passed here do.
Step type(const char *text)
{
    return {text, [text](QLineEdit &edit) { QTest::keyClicks(&edit, QLatin1String(text)); }};
}

// Sends the platform's key binding for the standard action through the edit's key handling, rather
// than calling undo() or redo() on it.
Step key(const char *name, QKeySequence::StandardKey standard)
{
    return {name, [standard](QLineEdit &edit) {
                const QKeySequence sequence(standard);
                QTest::keySequence(&edit, sequence);
            }};
}

Step undo() { return key("undo", QKeySequence::Undo); }

Step backspace()
{
    return {"backspace", [](QLineEdit &edit) { QTest::keyClick(&edit, Qt::Key_Backspace); }};
}
Step redo() { return key("redo", QKeySequence::Redo); }

// The text is put on the clipboard each time the step runs, so both edits paste the same thing
// whatever an earlier step left there.
Step paste(const char *name, const QString &text)
{
    return {name, [text](QLineEdit &edit) {
                QGuiApplication::clipboard()->setText(text);
                QTest::keySequence(&edit, QKeySequence(QKeySequence::Paste));
            }};
}

// Fills the selection clipboard, not the ordinary one. The click goes to the same point of either
// edit, 4 pixels from the left at half height, which is comparable because prepare gives them one
// size.
Step middleClickPaste(const char *name, const QString &text)
{
    return {name, [text](QLineEdit &edit) {
                QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
                QTest::mouseClick(&edit, Qt::MiddleButton, {}, QPoint(4, edit.height() / 2));
            }};
}

// A target below the start gives a negative length and so a selection made leftwards: from 18 to 7
// the length is -11, and the caret ends at 7 instead of 18.
Step select(const char *name, int from, int to)
{
    return {name, [from, to](QLineEdit &edit) {
                edit.setCursorPosition(from);
                edit.setSelection(from, to - from);
            }};
}

Step caretAt(const char *name, int position)
{
    return {name, [position](QLineEdit &edit) { edit.setCursorPosition(position); }};
}

// Goes through setText, which in Qt's line edit also empties the undo history.
Step setByProgram(const char *text)
{
    return {text, [text](QLineEdit &edit) { edit.setText(QLatin1String(text)); }};
}

Step maxLength(const char *name, int length)
{
    return {name, [length](QLineEdit &edit) { edit.setMaxLength(length); }};
}

// Picks an action from the edit's context menu by Qt's label for it, then
// closes the menu.
Step fromMenu(const char *name, const QString &clipboard = {})
{
    return {name, [name, clipboard](QLineEdit &edit) {
                // A null string, the default, leaves the clipboard as it is; a given text replaces
                // it before the menu opens.
                if (!clipboard.isNull())
                    QGuiApplication::clipboard()->setText(clipboard);
                const QPoint at(4, edit.height() / 2);
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.mapToGlobal(at));
                QApplication::sendEvent(&edit, &event);
                // The menu must open without blocking, since it is looked up as the active popup
                // once sendEvent has returned.
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                // A failing check leaves only this function, not the test, so the test's loop asks
                // currentTestFailed after each step.
                QVERIFY(menu);
                const QList<QAction *> actions = menu->actions();
                const auto action = std::find_if(actions.begin(), actions.end(), [name](const QAction *action) {
                    // An action's text may carry its shortcut after a tab, so only the part before
                    // the tab is compared, with the label translated as QLineEdit itself does it.
                    return action->text().section(u'\t', 0, 0) == QLineEdit::tr(name);
                });
                QVERIFY(action != actions.end());
                if ((*action)->isEnabled())
                    (*action)->trigger();
                // Closed here so that the next menu step finds its own popup and not this one.
                menu->close();
            }};
}

struct State {
    QString text;
    int cursor, selectionStart, selectionLength;
    bool operator==(const State &other) const
    {
        return text == other.text && cursor == other.cursor && selectionStart == other.selectionStart &&
            selectionLength == other.selectionLength;
    }
};

// Without a selection, QLineEdit reports a start of -1 and a length of 0, so those values take
// part in the comparison too.
State stateOf(const QLineEdit &edit)
{
    return {edit.text(), edit.cursorPosition(), edit.selectionStart(), edit.selectionLength()};
}

// Texts over 40 characters show only their first and last 20, as a failure message with a
// 75000-character paste in it would be unreadable.
QString describe(const State &state)
{
    const QString shown =
        state.text.size() > 40 ? state.text.left(20) + QStringLiteral("…") + state.text.right(20) : state.text;
    return QStringLiteral("\"%1\" (%2 characters), caret %3, selection %4+%5")
        .arg(shown)
        .arg(state.text.size())
        .arg(state.cursor)
        .arg(state.selectionStart)
        .arg(state.selectionLength);
}

// The default limit of 32767 would cut the 75000-character paste, so it is raised first. setText
// leaves the caret at the end of the 19 characters, where a list without a caret step starts.
void prepare(QLineEdit &edit)
{
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setText(QStringLiteral("http://example.com/"));
    edit.resize(300, 24);
    edit.show();
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class EditHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void stepsEndAsInQtsLineEdit_data();
    void stepsEndAsInQtsLineEdit();
    void redoLeavesTheCaretAfterTheRedoneEdit_data();
    void redoLeavesTheCaretAfterTheRedoneEdit();
};

void EditHistoryTest::stepsEndAsInQtsLineEdit_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    const int end = QStringLiteral("http://example.com/").size();

    QTest::newRow("typed and a short paste")
        << std::vector<Step>{type("abc"), paste("paste", QStringLiteral("x?y")), type("d"), undo(), undo(), undo()};
    QTest::newRow("a long paste, then typing")
        << std::vector<Step>{caretAt("caret", 7), paste("paste", longText), type("yz"), undo(), undo()};
    // Indexes 7 to 17 hold "example.com". This row and the next select it from opposite ends, so
    // the undone caret and selection are compared for both directions.
    QTest::newRow("a long paste over a selection made leftwards")
        << std::vector<Step>{select("select", 18, 7), paste("paste", longText), undo(), redo(), undo()};
    QTest::newRow("a long paste over a selection made rightwards")
        << std::vector<Step>{select("select", 7, 18), paste("paste", longText), undo(), redo()};
    // The second paste has one more character, so that the two can be told apart in the text and
    // by length.
    QTest::newRow("two long pastes") << std::vector<Step>{
        paste("first", longText), paste("second", longText + QStringLiteral("!")), undo(), undo()};
    QTest::newRow("a long paste with the middle button")
        << std::vector<Step>{middleClickPaste("paste", longText), undo(), redo()};
    QTest::newRow("a short paste with the middle button")
        << std::vector<Step>{type("ab"), middleClickPaste("paste", QStringLiteral("cd")), undo(), undo()};
    QTest::newRow("the context menu") << std::vector<Step>{caretAt("caret", end), fromMenu("&Paste", longText),
        fromMenu("&Undo"), fromMenu("&Redo"), fromMenu("&Undo"), fromMenu("&Paste", QStringLiteral("short")),
        fromMenu("&Undo")};
    QTest::newRow("a text set by the program ends the history")
        << std::vector<Step>{paste("paste", longText), setByProgram("other"), undo(), redo()};
    // With 19 of 40000 characters taken, Qt's line edit accepts only the first 39981 of the paste.
    QTest::newRow("a long paste beyond the maximum length")
        << std::vector<Step>{maxLength("limit", 40000), paste("paste", longText), undo(), redo()};
}

void EditHistoryTest::stepsEndAsInQtsLineEdit()
{
    QFETCH(std::vector<Step>, steps);
    QLineEdit qt;
    TEdit edit;
    prepare(qt);
    prepare(edit);
    for (const Step &step : steps) {
        step.act(qt);
        step.act(edit);
        if (QTest::currentTestFailed())
            return;
        // Compared after every step, not just at the end, so that the message names the step where
        // the two part.
        const State expected = stateOf(qt), actual = stateOf(edit);
        if (!(actual == expected)) {
            QFAIL(qPrintable(QStringLiteral("after \"%1\": %2, where Qt's line edit has %3")
                                 .arg(QLatin1String(step.name), describe(actual), describe(expected))));
        }
    }
}

// Where more edits followed the redone one, Qt's line edit leaves its caret a
// character further, past the text's end when the edit ended it, so that the
// next key typed puts a space before itself. Here the caret ends where the
// redone edit does.
void EditHistoryTest::redoLeavesTheCaretAfterTheRedoneEdit_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    const QString start = QStringLiteral("http://example.com/");
    const QString second = longText + QStringLiteral("!");

    // The undos take back the c and then the paste. The redo returns "xyz" with the caret behind
    // it at 24, so the d lands there and the caret ends at 19 + 6 = 25.
    QTest::newRow("a short paste, then typing") << std::vector<Step>{type("ab"), paste("paste", QStringLiteral("xyz")),
                                                       type("c"), undo(), undo(), redo(), type("d")}
                                                << start + QStringLiteral("abxyzd") << start.size() + 6;
    // After the redo only the a is left of the typing and the caret is at 20; the y then moves it
    // to 21.
    QTest::newRow("backspaces, then typing")
        << std::vector<Step>{type("abc"), backspace(), backspace(), type("x"), undo(), undo(), redo(), type("y")}
        << start + QStringLiteral("ay") << start.size() + 2;
    QTest::newRow("a long paste, then typing")
        << std::vector<Step>{caretAt("caret", 7), paste("paste", longText), type("yz"), undo(), undo(), redo()}
        << QStringLiteral("http://") + longText + QStringLiteral("example.com/") << 7 + int(longText.size());
    // The caret belongs behind the second paste: 7 + 75000 + 2 + 75001 = 150010.
    QTest::newRow("two long pastes with typing between")
        << std::vector<Step>{caretAt("caret", 7), paste("first", longText), type("yz"), paste("second", second), undo(),
               undo(), undo(), redo(), redo()}
        << QStringLiteral("http://") + longText + QStringLiteral("yz") + second + QStringLiteral("example.com/")
        << 7 + int(longText.size() + 2 + second.size());
}

void EditHistoryTest::redoLeavesTheCaretAfterTheRedoneEdit()
{
    QFETCH(std::vector<Step>, steps);
    QFETCH(QString, text);
    QFETCH(int, caret);
    // No QLineEdit runs alongside, because the results wanted here differ from Qt's.
    TEdit edit;
    prepare(edit);
    for (const Step &step : steps)
        step.act(edit);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.cursorPosition(), caret);
}

QTEST_MAIN(EditHistoryTest)
#include "test_edit_history.moc"
