// Editing in the address field against Qt's line edit: the same steps on
// both, through the keyboard, the middle button and the context menu, must
// leave the same text, caret and selection, for every key that moves, selects
// or deletes, and for undo and redo of short pastes and of pastes of any
// length. Runs on X11, where the middle button pastes the PRIMARY selection
// and the keys are bound as on a Linux desktop.
#include "tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A step done the same way to Qt's line edit and to the field.
struct Step {
    // Kept as a bare pointer, so the characters must outlive the step. The rows pass string
    // literals, which do. A failure message prints it to say which step the fields parted after.
    const char *name;
    std::function<void(QLineEdit &)> onQt;
    std::function<void(TEdit &)> onOurs;
};

// Act is a lambda taking auto &, and one copy goes into each std::function: the first is compiled
// for QLineEdit, the second for TEdit. A step's body can therefore use only members that both
// classes offer under the same name and with fitting arguments.
template <typename Act>
Step makeStep(const char *name, Act act)
{
    return {name, act, act};
}

// Longer than the field keeps character by character.
const QString longText = QStringLiteral("%2F").repeated(25000);

// The text serves as the step's name too. Each character is a key press and release of its own, so
// typing "abc" makes three edits, and how these gather into undo steps is left to the field under
// test.
Step type(const char *text)
{
    return makeStep(text, [text](auto &edit) { QTest::keyClicks(&edit, QLatin1String(text)); });
}

// The standard key is turned into the platform's first binding for it, so the keys really sent
// depend on where the test runs.
Step key(const char *name, QKeySequence::StandardKey standard)
{
    return makeStep(name, [standard](auto &edit) {
        const QKeySequence sequence(standard);
        QTest::keySequence(&edit, sequence);
    });
}

Step undo() { return key("undo", QKeySequence::Undo); }

Step press(const char *name, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return makeStep(name, [key, modifiers](auto &edit) { QTest::keyClick(&edit, key, modifiers); });
}

// Takes a QString, for text outside Latin-1 such as the Hebrew row; setByProgram reads its text as
// Latin-1 and uses it as the step's name.
Step setText(const char *name, const QString &text)
{
    return makeStep(name, [text](auto &edit) { edit.setText(text); });
}

Step backspace()
{
    return makeStep("backspace", [](auto &edit) { QTest::keyClick(&edit, Qt::Key_Backspace); });
}
Step redo() { return key("redo", QKeySequence::Redo); }

// The clipboard is filled inside the step, so it is set afresh for each field: the second one
// pastes the same text whatever the first one's turn left there.
Step paste(const char *name, const QString &text)
{
    return makeStep(name, [text](auto &edit) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(&edit, QKeySequence(QKeySequence::Paste));
    });
}

// The click lands 4 pixels from the left edge, halfway down. That is the same spot in both fields
// only because prepare gives them one size and one text.
Step middleClickPaste(const char *name, const QString &text)
{
    return makeStep(name, [text](auto &edit) {
        QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(&edit, Qt::MiddleButton, {}, QPoint(4, edit.height() / 2));
    });
}

// The length is to minus from and may be negative: select(18, 7) calls setSelection(18, -11),
// which selects leftwards and leaves the caret at 7. The caret is first moved to from, which
// counts as a caret move for the undo history; selectOnly is for rows that must do without that.
Step select(const char *name, int from, int to)
{
    return makeStep(name, [from, to](auto &edit) {
        edit.setCursorPosition(from);
        edit.setSelection(from, to - from);
    });
}

// A selection made by the program, with no move of the caret before it.
Step selectOnly(const char *name, int start, int length)
{
    return makeStep(name, [start, length](auto &edit) { edit.setSelection(start, length); });
}

Step caretAt(const char *name, int position)
{
    return makeStep(name, [position](auto &edit) { edit.setCursorPosition(position); });
}

Step setByProgram(const char *text)
{
    return makeStep(text, [text](auto &edit) { edit.setText(QLatin1String(text)); });
}

// Goes through the edit's insert() and not through keys, so the text arrives as a single call and
// replaces a selection if there is one.
Step insert(const char *text)
{
    return makeStep(text, [text](auto &edit) { edit.insert(QString::fromUtf8(text)); });
}

// An input method's event: a commit, put in place of the characters from
// start (relative to the caret) on, length of them.
Step inputMethod(const char *name, const QString &commit, int start = 0, int length = 0)
{
    // With start -2 and length 1 the event replaces the second character before the caret: after
    // typing "abc", a commit of "xy" gives "axyc". An empty commit with a length deletes, and with
    // length 0 the event changes nothing.
    return makeStep(name, [commit, start, length](auto &edit) {
        QInputMethodEvent event;
        event.setCommitString(commit, start, length);
        QApplication::sendEvent(&edit, &event);
    });
}

Step maxLength(const char *name, int length)
{
    return makeStep(name, [length](auto &edit) { edit.setMaxLength(length); });
}

// Picks an action from the edit's context menu by Qt's label for it, then
// closes the menu.
Step fromMenu(const char *name, const QString &clipboard = {})
{
    // The name is both the step's name and the label looked up, so it needs Qt's exact source text
    // with its "&". It is translated in QLineEdit's context for either field, hence the field's
    // menu has to carry the labels of Qt's own.
    return makeStep(name, [name, clipboard](auto &edit) {
        // A null string, the default, leaves the clipboard as it is, which suits undo and redo.
        // Only a paste passes a text.
        if (!clipboard.isNull())
            QGuiApplication::clipboard()->setText(clipboard);
        const QPoint at(4, edit.height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.mapToGlobal(at));
        QApplication::sendEvent(&edit, &event);
        // The menu is looked for right after the event, so a field must open it without blocking:
        // a menu run in its own event loop would keep sendEvent from returning.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // On failure QVERIFY returns from this lambda only, not from the test. The loop that runs
        // the steps asks currentTestFailed() for that reason.
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        const auto action = std::find_if(actions.begin(), actions.end(),
            [name](const QAction *action) { return action->text().section(u'\t', 0, 0) == QLineEdit::tr(name); });
        QVERIFY(action != actions.end());
        // A disabled action is passed over without failing, so the states are still compared, as
        // when there is nothing to undo.
        if ((*action)->isEnabled())
            (*action)->trigger();
        // A menu left open would still be the active popup at the next step, which could then pick
        // its action from the wrong field's menu.
        menu->close();
    });
}

struct State {
    QString text;
    // Without a selection QLineEdit gives -1 as its start and 0 as its length, and the field has
    // to give the same. After typing "abc" into the prepared text the caret is at 22 and the
    // selection is -1+0.
    int cursor, selectionStart, selectionLength;
    bool operator==(const State &other) const
    {
        return text == other.text && cursor == other.cursor && selectionStart == other.selectionStart &&
            selectionLength == other.selectionLength;
    }
};

template <typename Edit>
State stateOf(const Edit &edit)
{
    return {edit.text(), edit.cursorPosition(), edit.selectionStart(), edit.selectionLength()};
}

QString describe(const State &state)
{
    // Past 40 characters only the first and last 20 are shown, as a text here can run to over
    // 150000.
    const QString shown =
        state.text.size() > 40 ? state.text.left(20) + QStringLiteral("…") + state.text.right(20) : state.text;
    return QStringLiteral("\"%1\" (%2 characters), caret %3, selection %4+%5")
        .arg(shown)
        .arg(state.text.size())
        .arg(state.cursor)
        .arg(state.selectionStart)
        .arg(state.selectionLength);
}

void prepare(auto &edit)
{
    // QLineEdit holds 32767 characters by default and would cut the 75000 of longText. The limit
    // is lifted before the text is set; setText then leaves an empty history and the caret at the
    // end, 19, where most rows start.
    edit.setMaxLength(std::numeric_limits<int>::max());
    edit.setText(QStringLiteral("http://example.com/"));
    edit.resize(300, 24);
    edit.show();
}

} // namespace

// Lets a test table's column hold a list of steps. It specialises a Qt template, so it has to
// stand outside the unnamed namespace.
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
    // The column's name and type must match the QFETCH in the test, and each row streams its
    // values in the order of the columns.
    QTest::addColumn<std::vector<Step>>("steps");
    const int end = QStringLiteral("http://example.com/").size();

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    QTest::newRow("moving by characters and words") << std::vector<Step>{caretAt("caret", 3),
        press("left", Qt::Key_Left), press("right", Qt::Key_Right), press("ctrl+right", Qt::Key_Right, ctrl),
        press("ctrl+right", Qt::Key_Right, ctrl), press("ctrl+right", Qt::Key_Right, ctrl),
        press("ctrl+left", Qt::Key_Left, ctrl), press("home", Qt::Key_Home), press("end", Qt::Key_End),
        press("ctrl+left", Qt::Key_Left, ctrl), press("right", Qt::Key_Right)};
    // The plain arrows come while a selection stands, so the row also compares where the caret
    // goes when a selection is dropped.
    QTest::newRow("selecting") << std::vector<Step>{press("shift+left", Qt::Key_Left, shift),
        press("shift+left", Qt::Key_Left, shift), press("shift+ctrl+left", Qt::Key_Left, shift | ctrl),
        press("right", Qt::Key_Right), press("shift+home", Qt::Key_Home, shift), press("left", Qt::Key_Left),
        press("shift+end", Qt::Key_End, shift), press("shift+ctrl+left", Qt::Key_Left, shift | ctrl),
        key("select all", QKeySequence::SelectAll), press("left", Qt::Key_Left)};
    QTest::newRow("deleting") << std::vector<Step>{backspace(), press("home", Qt::Key_Home),
        press("delete", Qt::Key_Delete), press("ctrl+delete", Qt::Key_Delete, ctrl), press("end", Qt::Key_End),
        press("ctrl+backspace", Qt::Key_Backspace, ctrl), type("x"), press("shift+left", Qt::Key_Left, shift),
        backspace(), undo(), undo(), undo()};
    QTest::newRow("cut, copy and delete to the end") << std::vector<Step>{select("select", 0, 7),
        key("cut", QKeySequence::Cut), press("end", Qt::Key_End), key("paste", QKeySequence::Paste),
        caretAt("caret", 4), key("delete to the end", QKeySequence::DeleteEndOfLine), undo(), undo()};
    QTest::newRow("typing over a selection") << std::vector<Step>{
        select("select", 7, 14), type("abc"), press("left", Qt::Key_Left), type("d"), undo(), undo(), redo(), redo()};
    QTest::newRow("keys that leave the text as it is")
        << std::vector<Step>{press("return", Qt::Key_Return), press("escape", Qt::Key_Escape), press("up", Qt::Key_Up),
               press("down", Qt::Key_Down), press("ctrl+b", Qt::Key_B, ctrl)};
    // Hebrew letters with digits after them run in both directions, so left and right on the
    // screen need not be backwards and forwards in the text.
    QTest::newRow("right to left") << std::vector<Step>{
        setText("hebrew", QStringLiteral("\u05d3\u05e3 \u05d1\u05d3\u05d9\u05e7\u05d4 123")),
        press("home", Qt::Key_Home), press("left", Qt::Key_Left), press("left", Qt::Key_Left),
        press("ctrl+left", Qt::Key_Left, ctrl), press("shift+right", Qt::Key_Right, shift),
        press("right", Qt::Key_Right), press("end", Qt::Key_End), backspace(), type("x")};
    QTest::newRow("typed and a short paste")
        << std::vector<Step>{type("abc"), paste("paste", QStringLiteral("x?y")), type("d"), undo(), undo(), undo()};
    QTest::newRow("a long paste, then typing")
        << std::vector<Step>{caretAt("caret", 7), paste("paste", longText), type("yz"), undo(), undo()};
    // Covers "example.com" with the caret at 7; the next row covers the same 11 characters with
    // the caret at 18. Together they check that undo treats both directions as Qt does.
    QTest::newRow("a long paste over a selection made leftwards")
        << std::vector<Step>{select("select", 18, 7), paste("paste", longText), undo(), redo(), undo()};
    QTest::newRow("a long paste over a selection made rightwards")
        << std::vector<Step>{select("select", 7, 18), paste("paste", longText), undo(), redo()};
    QTest::newRow("a long paste over everything, undone and redone twice, then typing")
        << std::vector<Step>{key("select all", QKeySequence::SelectAll), paste("paste", longText), undo(), redo(),
               undo(), redo(), type("yz"), undo(), undo()};
    // The second paste ends in "!" so that the two differ: undoing the wrong one, or mixing them
    // up, shows in the text.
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
    QTest::newRow("backspaces in a row, undone")
        << std::vector<Step>{type("abc"), backspace(), backspace(), backspace(), undo(), redo(), undo()};
    QTest::newRow("deletes in a row, undone") << std::vector<Step>{caretAt("caret", 7), press("delete", Qt::Key_Delete),
        press("delete", Qt::Key_Delete), press("delete", Qt::Key_Delete), undo(), redo(), undo()};
    // The right arrow drops the selection at the end, so "#" lands straight after the typed "."
    // and only the select all between them can keep the two apart for undo.
    QTest::newRow("select all ends the step") << std::vector<Step>{type("."),
        key("select all", QKeySequence::SelectAll), press("right", Qt::Key_Right), insert("#"), undo(), undo()};
    QTest::newRow("an input-method event with nothing in it keeps the selection")
        << std::vector<Step>{inputMethod("commit", QStringLiteral("/")),
               press("shift+ctrl+left", Qt::Key_Left, shift | ctrl), inputMethod("nothing", {})};
    QTest::newRow("a backspace after a selection's removal joins its step") << std::vector<Step>{type("ab"),
        press("shift+left", Qt::Key_Left, shift), press("delete", Qt::Key_Delete), backspace(), undo(), undo()};
    QTest::newRow("typing after a selection's removal joins its step") << std::vector<Step>{type("ab"),
        press("shift+left", Qt::Key_Left, shift), backspace(), type("cd"), backspace(), undo(), undo(), undo()};
    // Before the last two undos the text ends in "a/". If "/" joined the step of "a", the first
    // undo takes both and the second finds nothing.
    QTest::newRow("typing after an undo joins the step before the undone one")
        << std::vector<Step>{type("a"), backspace(), undo(), type("/"), undo(), undo()};
    QTest::newRow("typing after an undo past a move starts a step")
        << std::vector<Step>{type("a"), press("left", Qt::Key_Left), type("b"), undo(), type("c"), undo(), undo()};
    // Position 19 holds the typed "a", so "b" replaces just that character, and the undo has a
    // selection's removal to take back.
    QTest::newRow("typing after an undone selection's removal starts a step") << std::vector<Step>{
        type("a"), selectOnly("select", end, 1), type("b"), undo(), press("right", Qt::Key_Right), type("c"), undo()};
    QTest::newRow("typing after an undo past a move made before it starts a step")
        << std::vector<Step>{type("."), backspace(), type("/"), press("home", Qt::Key_Home), undo(), undo(),
               press("end", Qt::Key_End), type("a"), undo()};
    QTest::newRow("typing after a redo") << std::vector<Step>{
        type("a"), backspace(), undo(), undo(), redo(), type("b"), undo(), undo()};
    // The second event has no commit but covers the one character before the caret, so it deletes
    // the "é".
    QTest::newRow("an input method's replacement, undone") << std::vector<Step>{
        inputMethod("commit", QStringLiteral("\u00e9")), inputMethod("replace", {}, -1, 1), undo(), undo()};
    QTest::newRow("an input method's replacement with a commit, undone")
        << std::vector<Step>{type("abc"), inputMethod("replace", QStringLiteral("xy"), -2, 1), undo(), undo()};
    // Qt sets the text anew when the limit changes, so the first undo finds nothing, "c" goes in
    // at the end and the last undo takes only that.
    QTest::newRow("a maximum length set ends the history and selection")
        << std::vector<Step>{type("ab"), select("select", 3, 5), maxLength("limit", 100), undo(), type("c"), undo()};
    // The 19 characters already there leave room for 39981 of the 75000, and undo and redo must
    // work with the shortened paste.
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
        // Qt's edit goes first and the field second at every step, and both share one clipboard.
        // States are compared after each step, so a failure names the first step where they part.
        step.onQt(qt);
        step.onOurs(edit);
        if (QTest::currentTestFailed())
            return;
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
    // These rows state the text and caret expected, since only the field is run and there is no Qt
    // result to hold it to.
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    const QString start = QStringLiteral("http://example.com/");
    const QString second = longText + QStringLiteral("!");

    // The undos take "c" and then "xyz", and the redo brings back "xyz" alone. "d" must follow it
    // directly, which puts the caret at 19 + 6 = 25.
    QTest::newRow("a short paste, then typing") << std::vector<Step>{type("ab"), paste("paste", QStringLiteral("xyz")),
                                                       type("c"), undo(), undo(), redo(), type("d")}
                                                << start + QStringLiteral("abxyzd") << start.size() + 6;
    // "abc" less two characters is "a", then "ax". The undos take "x" and bring back "bc", the
    // redo removes "bc" again, and "y" makes "ay".
    QTest::newRow("backspaces, then typing")
        << std::vector<Step>{type("abc"), backspace(), backspace(), type("x"), undo(), undo(), redo(), type("y")}
        << start + QStringLiteral("ay") << start.size() + 2;
    QTest::newRow("a long paste, then typing")
        << std::vector<Step>{caretAt("caret", 7), paste("paste", longText), type("yz"), undo(), undo(), redo()}
        << QStringLiteral("http://") + longText + QStringLiteral("example.com/") << 7 + int(longText.size());
    // Three undos and three redos go through the whole history. The caret ends after the second
    // paste, at 7 + 75000 + 2 + 75001 = 150010, ahead of "example.com/".
    QTest::newRow("two long pastes with typing between")
        << std::vector<Step>{caretAt("caret", 7), paste("first", longText), type("yz"), paste("second", second), undo(),
               undo(), undo(), redo(), redo(), redo()}
        << QStringLiteral("http://") + longText + QStringLiteral("yz") + second + QStringLiteral("example.com/")
        << 7 + int(longText.size() + 2 + second.size());
}

void EditHistoryTest::redoLeavesTheCaretAfterTheRedoneEdit()
{
    QFETCH(std::vector<Step>, steps);
    QFETCH(QString, text);
    QFETCH(int, caret);
    TEdit edit;
    prepare(edit);
    // No check for a failed step is needed in this loop: only the context menu's steps can fail by
    // themselves, and these rows have none.
    for (const Step &step : steps)
        step.onOurs(edit);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.cursorPosition(), caret);
}

// The class is declared in this source file, so the moc output included below it is what supplies
// its meta-object code.
QTEST_MAIN(EditHistoryTest)
#include "test_edit_history.moc"
