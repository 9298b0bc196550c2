// Which keys commit the input method's preedit text before their action: on
// an empty field, where no action moves the caret or changes the text, a key
// that commits it leaves the field as the same key leaves it without one, and
// a key that keeps it leaves the caret inside the preedit text.
#include "tedit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPaintEvent>
#include <QTest>

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

Key fromStandard(QKeySequence::StandardKey standard)
{
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(standard);
    if (bindings.isEmpty())
        return {Qt::Key_unknown, {}, {}};
    const QKeyCombination combination = bindings.first()[0];
    return {combination.key(), combination.keyboardModifiers(), {}};
}

void press(TEdit &edit, const Key &key)
{
    QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers, key.text);
    QApplication::sendEvent(&edit, &event);
}

// Where the caret is drawn after the key, on an empty field that shows a
// preedit text with its caret after two of its characters, or none.
QRect caretAfter(const Key &key, bool composing, bool readOnly)
{
    TEdit edit;
    edit.resize(200, 30);
    if (composing) {
        const QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, 2, 1, {}}};
        QInputMethodEvent event(QStringLiteral("kan"), attributes);
        QApplication::sendEvent(&edit, &event);
    }
    edit.setReadOnly(readOnly);
    press(edit, key);
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

// Counts the paints that cover the whole of a widget.
class WholePaints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent *>(event)->rect() == static_cast<QWidget *>(watched)->rect())
            ++count;
        return false;
    }
};

// Whether the field is drawn whole after the key, on a field shown with a
// preedit text that no input method takes back when it is committed.
bool drawnWholeAfter(const Key &key, bool readOnly)
{
    TEdit edit;
    edit.resize(200, 30);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit))
        return false;
    const QList<QInputMethodEvent::Attribute> attributes{{QInputMethodEvent::Cursor, 2, 1, {}}};
    QInputMethodEvent event(QStringLiteral("kan"), attributes);
    QApplication::sendEvent(&edit, &event);
    edit.setReadOnly(readOnly);
    QCoreApplication::processEvents();
    WholePaints paints;
    edit.installEventFilter(&paints);
    press(edit, key);
    return QTest::qWaitFor([&] { return paints.count > 0; }, 1000);
}

} // namespace

Q_DECLARE_METATYPE(Key)

class KeyActionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(); }
    void keysCommitThePreeditOrKeepIt_data();
    void keysCommitThePreeditOrKeepIt();
    void aCommittedPreeditIsDrawnAway_data() { keysCommitThePreeditOrKeepIt_data(); }
    void aCommittedPreeditIsDrawnAway();
};

void KeyActionsTest::keysCommitThePreeditOrKeepIt_data()
{
    QTest::addColumn<Key>("key");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("commits");

    using Standard = QKeySequence::StandardKey;
    const struct {
        const char *name;
        Standard standard;
    } standards[] = {
        {"Undo", Standard::Undo},
        {"Redo", Standard::Redo},
        {"Select All", Standard::SelectAll},
        {"Copy", Standard::Copy},
        {"Paste", Standard::Paste},
        {"Cut", Standard::Cut},
        {"Delete to the end of the line", Standard::DeleteEndOfLine},
        {"Home", Standard::MoveToStartOfLine},
        {"End", Standard::MoveToEndOfLine},
        {"Select to the start", Standard::SelectStartOfLine},
        {"Select to the end", Standard::SelectEndOfLine},
        {"Right", Standard::MoveToNextChar},
        {"Left", Standard::MoveToPreviousChar},
        {"Select right", Standard::SelectNextChar},
        {"Select left", Standard::SelectPreviousChar},
        {"Next word", Standard::MoveToNextWord},
        {"Previous word", Standard::MoveToPreviousWord},
        {"Select the next word", Standard::SelectNextWord},
        {"Select the previous word", Standard::SelectPreviousWord},
        {"Delete", Standard::Delete},
        {"Delete to the end of the word", Standard::DeleteEndOfWord},
        {"Delete to the start of the word", Standard::DeleteStartOfWord},
        {"Delete the line", Standard::DeleteCompleteLine},
    };
    for (const auto &[name, standard] : standards) {
        const Key key = fromStandard(standard);
        if (key.key == Qt::Key_unknown)
            continue;
        // Every action but the direction keys' and Complete commits, even
        // one a read-only edit does nothing for.
        for (const bool readOnly : {false, true})
            QTest::addRow("%s%s", name, readOnly ? " (read-only)" : "") << key << readOnly << true;
    }
    QTest::newRow("Backspace") << Key{Qt::Key_Backspace, Qt::NoModifier, {}} << false << true;
    QTest::newRow("Ctrl+Backspace") << Key{Qt::Key_Backspace, Qt::ControlModifier, {}} << false << true;
    QTest::newRow("a typed character") << Key{Qt::Key_X, Qt::NoModifier, QStringLiteral("x")} << false << false;
    QTest::newRow("Ctrl+Up, taken for a completer") << Key{Qt::Key_Up, Qt::ControlModifier, {}} << false << false;
    QTest::newRow("left to right") << Key{Qt::Key_Direction_L, Qt::NoModifier, {}} << false << false;
    QTest::newRow("right to left") << Key{Qt::Key_Direction_R, Qt::NoModifier, {}} << false << false;
}

void KeyActionsTest::keysCommitThePreeditOrKeepIt()
{
    QFETCH(Key, key);
    QFETCH(bool, readOnly);
    QFETCH(bool, commits);
    const QRect composed = caretAfter(key, true, readOnly), plain = caretAfter(key, false, readOnly);
    QCOMPARE(composed == plain, commits);
}

// Even a key whose action does nothing (Copy, Undo with nothing to undo, an
// edit key on a read-only field) draws the committed preedit text away.
void KeyActionsTest::aCommittedPreeditIsDrawnAway()
{
    QFETCH(Key, key);
    QFETCH(bool, readOnly);
    QFETCH(bool, commits);
    if (commits)
        QVERIFY(drawnWholeAfter(key, readOnly));
}

QTEST_MAIN(KeyActionsTest)
#include "test_key_actions.moc"
