// The events the text area sends assistive tools as its text is edited and
// its caret and selection move, against those Qt's plain-text edit sends
// for the same edits and moves, with Qt's accessibility bridge on.
#include "memoaccessible.h"
#include "memoaccessibleevents.h"
#include "plaintextview.h"

#include <QAccessible>
#include <QApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>

// Puts a QPlainTextEdit and the view through the same seeded random steps and compares, step by
// step, the strings written down for the accessibility events each side sent. Qt's side acts first
// and ours second, each inside heardFrom, which points the update handler at one object for the
// length of that action. A step starts from the state the last one left, so the two editing tests
// also compare text and caret position before the events. The seeds are fixed, so a failing step
// number can be reached again.
class MemoAccessibleEventsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void caretAndSelectionEventsAsQt();
    void editEventsAsQt();
    void assistiveEditEventsAsQt();
};

namespace {

// Set only while heardFrom runs an action. The pointer is compared with an event's object and not
// followed.
QObject *listenedTo = nullptr;
// Shared by both sides: heardFrom empties it before an action and hands back a copy, so the second
// recording leaves the first list untouched.
QStringList heard;

// Writes down the caret and selection events sent for the object listened
// to.
void listen(QAccessibleEvent *event)
{
    // The update handler gets the events of the whole process, so those of other objects have to
    // be dropped here.
    if (event->object() != listenedTo)
        return;
    // The type decides which event class the static casts below may assume. Insert, remove and
    // update events carry a cursor position as well, which is left out of their strings, so a
    // caret difference shows only through a caret event.
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
        heard << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        heard << QStringLiteral("selection %1-%2").arg(selection->selectionStart()).arg(selection->selectionEnd());
        break;
    }
    case QAccessible::TextInserted: {
        const auto *text = static_cast<QAccessibleTextInsertEvent *>(event);
        heard << QStringLiteral("inserted at %1: %2").arg(text->changePosition()).arg(text->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *text = static_cast<QAccessibleTextRemoveEvent *>(event);
        // The brackets make an empty text or one ending in spaces visible in a failure message.
        // Taking "b" out of "abc" gives "removed at 1: [b]".
        heard << QStringLiteral("removed at %1: [%2]").arg(text->changePosition()).arg(text->textRemoved());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *text = static_cast<QAccessibleTextUpdateEvent *>(event);
        // Both texts go in through one arg call, so a percent sign followed by a digit in the
        // removed text is not taken for a place to fill.
        heard << QStringLiteral("replaced at %1: [%2] by %3")
                     .arg(text->changePosition())
                     .arg(text->textRemoved(), text->textInserted());
        break;
    }
    default:
        break;
    }
}

// As the output window fills Qt's edit (MemoDocument::appendLines).
void appendLines(QPlainTextEdit &edit, const QStringList &lines)
{
    // A cursor of its own writes the lines, so a selection in the edit is not replaced by the
    // first of them.
    QTextCursor end(edit.document());
    end.movePosition(QTextCursor::End);
    // An empty document still has one empty block, which takes the first line. Appending "line"
    // and "break" to it gives two blocks; appending them to "a" gives three. This must be read
    // before the first insertion.
    bool intoFirstBlock = edit.document()->isEmpty();
    // The edit block makes all the lines one undo step, so a single later undo takes the whole
    // append back.
    end.beginEditBlock();
    for (const QString &line : lines) {
        if (!intoFirstBlock)
            end.insertBlock();
        end.insertText(line);
        intoFirstBlock = false;
    }
    end.endEditBlock();
    // A cursor made from a block stands at the block's start, and setting it drops the selection.
    // With "a" followed by "line" and "break" the caret lands at 7, before "break", not at the end
    // of the text.
    edit.setTextCursor(QTextCursor(edit.document()->lastBlock()));
}

// Works by the opening words that listen writes, so a change of wording there has to be made here
// too. The list comes in by value, and the caller's own keeps its caret and selection entries.
QStringList textEventsOf(QStringList events)
{
    events.removeIf([](const QString &event) {
        return event.startsWith(QLatin1String("caret")) || event.startsWith(QLatin1String("selection"));
    });
    return events;
}

// What the widget tells of each edit the test makes.
MemoAccessibleEvents::Edit editOf(int roll, bool hadSelection)
{
    using Edit = MemoAccessibleEvents::Edit;
    // The numbers are the rolls of editEventsAsQt, where 2 is Backspace, 3 Delete and 11 cut.
    // Rolls 4 to 6 do not get here, as that test reports them by other calls.
    switch (roll) {
    case 2:
    case 3:
    case 11:
        return Edit::TakenOut;
    case 9:
        // With a selection the word keys take out the selection rather than a word, so the edit is
        // told as a plain removal.
        return hadSelection ? Edit::TakenOut : Edit::NextWordTakenOut;
    case 10:
        return hadSelection ? Edit::TakenOut : Edit::PreviousWordTakenOut;
    // Takes in typing, appending and roll 8, whether or not that roll cleared the text. When it
    // did nothing Qt is silent, so the events object must send nothing for an edit without
    // changes.
    default:
        return Edit::PutIn;
    }
}

// Catches only what is sent before doing returns. An event put off to the event loop would come
// when nobody listens and be lost from the list.
QStringList heardFrom(QObject *object, const std::function<void()> &doing)
{
    heard.clear();
    listenedTo = object;
    doing();
    listenedTo = nullptr;
    return heard;
}

} // namespace

// Qt's widgets send these events only while the bridge is on, which it
// turns once it has reached the AT-SPI bus.
void MemoAccessibleEventsTest::init()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QSKIP("no session bus (run through on_session_bus.sh)");
    // Waiting runs the event loop, which the bridge needs to finish connecting. It ends as soon as
    // the bridge is active, so the ten seconds are only the limit before the test fails.
    QVERIFY(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
}

// Random selections and caret moves set on Qt's edit and on the view, whose
// widget tells the events object of each move.
void MemoAccessibleEventsTest::caretAndSelectionEventsAsQt()
{
    QAccessible::installUpdateHandler(listen);
    const QString text = QStringLiteral("first line\nsecond line\n\nlast");
    QPlainTextEdit qt;
    QTextCursor(qt.document()).insertText(text);
    // The insertion pushed the edit's caret to the end of the text. Both sides have to start from
    // 0, or the first step would compare moves from different places.
    qt.setTextCursor(QTextCursor(qt.document()));
    PlainTextView view;
    view.document().insertText(text);
    view.setSelection(0, 0);
    QWidget widget;
    MemoAccessibleEvents events(&widget, view.document());
    QRandomGenerator random(36);
    const int count = int(text.size());
    int told = 0;
    for (int step = 0; step < 300; ++step) {
        // The text has 28 characters, so the draw gives 0 to 28, both ends being places a caret
        // can stand.
        const int anchor = int(random.bounded(count + 1));
        // One step in three uses the drawn anchor as the position too, which gives a bare caret
        // unless the old anchor is kept below.
        const int position = random.bounded(3) == 0 ? anchor : int(random.bounded(count + 1));
        const QStringList fromQt = heardFrom(&qt, [&] {
            QTextCursor cursor(qt.document());
            // One time in four the selection keeps its old anchor and only its other end moves, as
            // when a selection is extended.
            cursor.setPosition(random.bounded(4) == 0 ? qt.textCursor().anchor() : anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            qt.setTextCursor(cursor);
        });
        const QStringList ours = heardFrom(&widget, [&] {
            // Read back from Qt's edit because the choice of anchor was drawn inside its action.
            // Qt's side must therefore run first.
            view.setSelection(qt.textCursor().anchor(), qt.textCursor().position());
            events.moved();
        });
        QCOMPARE(ours, fromQt);
        told += int(fromQt.size());
    }
    // Two empty lists compare equal, so without this count the test would pass with no events sent
    // at all.
    QVERIFY2(told > 300, qPrintable(QString::number(told)));
    QAccessible::installUpdateHandler(nullptr);
}

// A random edit, made on Qt's edit as its keys and slots make it, and on
// the model, whose widget tells the events object of the edit's changes as
// they come and of the edit made.
void MemoAccessibleEventsTest::editEventsAsQt()
{
    QAccessible::installUpdateHandler(listen);
    QPlainTextEdit qt;
    PlainTextView view;
    QWidget widget;
    MemoAccessibleEvents events(&widget, view.document());
    // The changes reach the events object while the document is still being edited, ahead of the
    // edited or steppedThroughHistory call that closes the step.
    view.document().setChangeListener([&events](const MemoChange &change) { events.changed(change); });
    // The samples cover several blocks, an empty block and a character of two UTF-16 units, which
    // moves positions by 2 and which a drawn position can split.
    const QStringList typed = {QStringLiteral("a"), QStringLiteral("two words"), QStringLiteral("line\nbreak"),
        QStringLiteral("\U0001F600"), QStringLiteral("x\n\ny")};
    QRandomGenerator random(2026);
    int told = 0;
    for (int step = 0; step < 3000; ++step) {
        // What to do and with which values is drawn before either side acts, so both sides get the
        // same step.
        const int roll = int(random.bounded(12));
        const QString text = typed[int(random.bounded(int(typed.size())))];
        // characterCount includes the separator that ends the last block. An empty document
        // reports 1, which leaves 0 as the only position.
        const int count = int(qt.document()->characterCount()) - 1;
        const int anchor = int(random.bounded(count + 1)), position = int(random.bounded(count + 1));
        // The second draw happens only on roll 8, so about one step in 48 clears the text, which
        // leaves it time to grow in between.
        const bool clearing = roll == 8 && random.bounded(4) == 0;
        // Has to be read before the edit, which may use the selection up; editOf needs to know
        // what was there.
        const bool hadSelection = view.document().hasSelection();
        const QStringList fromQt = heardFrom(&qt, [&] {
            switch (roll) {
            case 0:
            case 1:
                qt.insertPlainText(text);
                break;
            case 2:
                QTest::keyClick(&qt, Qt::Key_Backspace);
                break;
            case 3:
                QTest::keyClick(&qt, Qt::Key_Delete);
                break;
            case 4:
                qt.undo();
                break;
            case 5:
                qt.redo();
                break;
            case 6: {
                QTextCursor cursor(qt.document());
                cursor.setPosition(anchor);
                cursor.setPosition(position, QTextCursor::KeepAnchor);
                qt.setTextCursor(cursor);
                break;
            }
            case 7:
                appendLines(qt, text.split(u'\n'));
                break;
            case 9:
                QTest::keyClick(&qt, Qt::Key_Delete, Qt::ControlModifier);
                break;
            case 10:
                QTest::keyClick(&qt, Qt::Key_Backspace, Qt::ControlModifier);
                break;
            case 11:
                QTest::keyClick(&qt, Qt::Key_X, Qt::ControlModifier);
                break;
            default:
                if (clearing)
                    qt.clear();
                break;
            }
        });
        const QStringList ours = heardFrom(&widget, [&] {
            MemoDocument &document = view.document();
            switch (roll) {
            case 0:
            case 1:
                document.insertText(text);
                break;
            case 2:
                document.deletePreviousChar();
                break;
            case 3:
                document.deleteChar();
                break;
            case 4:
                document.undo();
                break;
            case 5:
                document.redo();
                break;
            case 6:
                document.setPosition(anchor);
                document.setPosition(position, QTextCursor::KeepAnchor);
                break;
            case 7:
                document.appendLines(text.split(u'\n'));
                break;
            case 9:
                document.deleteNextWord();
                break;
            case 10:
                document.deletePreviousWord();
                break;
            case 11:
                document.removeSelectedText();
                break;
            default:
                if (clearing) {
                    // Clearing is announced before the document is emptied, unlike the other
                    // edits; the edited call below still follows it.
                    events.clearing();
                    document.clear();
                }
                break;
            }
            if (roll == 6)
                events.moved();
            else if (roll == 4 || roll == 5)
                events.steppedThroughHistory();
            else
                events.edited(editOf(roll, hadSelection));
        });
        // Raw text keeps the block separators as they are stored. Checking text and caret first
        // shows a model that has drifted from Qt as such, and not as a puzzling difference in
        // events.
        QCOMPARE(view.document().rawText(), qt.document()->toRawText());
        QCOMPARE(view.document().position(), qt.textCursor().position());
        // After an undo or redo step Qt tells the caret and selection where
        // the step's changes pushed its cursor, which hangs on how the
        // undone edit was made (whether its cursor kept its place), which
        // the model does not record: there the text events alone are
        // compared, and the caret where the step leaves it.
        const bool history = roll == 4 || roll == 5;
        QVERIFY2((history ? textEventsOf(ours) : ours) == (history ? textEventsOf(fromQt) : fromQt),
            qPrintable(QStringLiteral("step %1 (%2): Qt [%3], ours [%4]")
                           .arg(step)
                           .arg(roll)
                           .arg(fromQt.join(QLatin1String("; ")), ours.join(QLatin1String("; ")))));
        told += int(fromQt.size());
    }
    QVERIFY2(told > 400, qPrintable(QString::number(told)));
    QAccessible::installUpdateHandler(nullptr);
}

// Random edits and selections an assistive tool makes through Qt's
// accessible interface and through ours, which tells the widget's events of
// its edits; the widget tells them of a selection it is given.
void MemoAccessibleEventsTest::assistiveEditEventsAsQt()
{
    QAccessible::installUpdateHandler(listen);
    QPlainTextEdit qt;
    PlainTextView view;
    QWidget widget;
    MemoAccessibleEvents events(&widget, view.document());
    view.document().setChangeListener([&events](const MemoChange &change) { events.changed(change); });
    auto *ours = new MemoAccessible(&widget, &view, &events);
    // Qt's accessibility cache owns the interface from here and deletes it along with the widget,
    // so the test must not delete it. The one queried for Qt's edit belongs to the cache as well.
    QAccessible::registerAccessibleInterface(ours);
    QAccessibleInterface *qtInterface = QAccessible::queryAccessibleInterface(&qt);
    const QStringList typed = {QStringLiteral("a"), QStringLiteral("two words"), QStringLiteral("line\nbreak"),
        QString(), QStringLiteral("\U0001F600")};
    QRandomGenerator random(36);
    int told = 0;
    for (int step = 0; step < 2000; ++step) {
        const int roll = int(random.bounded(5));
        const QString text = typed[int(random.bounded(int(typed.size())))];
        const int count = int(qt.document()->characterCount()) - 1;
        // Runs from -1 to the text's length, so with 5 characters from -1 to 5. Starts before the
        // text and ranges whose end lies before their start are thus part of the comparison.
        const int from = int(random.bounded(count + 2)) - 1, to = int(random.bounded(count + 2)) - 1;
        // Drawn on every step but used on roll 4 alone, so the whole text is set about once in 40
        // steps.
        const bool setting = random.bounded(8) == 0;
        // Takes no draws of its own, so calling it once for each interface performs the same
        // operation twice.
        const auto act = [&](QAccessibleInterface *interface) {
            switch (roll) {
            case 0:
                interface->editableTextInterface()->insertText(from, text);
                break;
            case 1:
                interface->editableTextInterface()->deleteText(from, to);
                break;
            case 2:
                interface->editableTextInterface()->replaceText(from, to, text);
                break;
            case 3:
                interface->textInterface()->setSelection(0, from, to);
                break;
            default:
                if (setting)
                    interface->setText(QAccessible::Value, text);
                break;
            }
        };
        const QStringList fromQt = heardFrom(&qt, [&] { act(qtInterface); });
        const QStringList fromUs = heardFrom(&widget, [&] {
            act(ours);
            if (roll == 3)
                events.moved();
        });
        QCOMPARE(view.document().rawText(), qt.document()->toRawText());
        QCOMPARE(view.document().position(), qt.textCursor().position());
        QVERIFY2(fromUs == fromQt,
            qPrintable(QStringLiteral("step %1 (%2, %3-%4): Qt [%5], ours [%6]")
                           .arg(step)
                           .arg(roll)
                           .arg(from)
                           .arg(to)
                           .arg(fromQt.join(QLatin1String("; ")), fromUs.join(QLatin1String("; ")))));
        told += int(fromQt.size());
    }
    QVERIFY2(told > 1000, qPrintable(QString::number(told)));
    QAccessible::installUpdateHandler(nullptr);
}

QTEST_MAIN(MemoAccessibleEventsTest)
#include "test_memo_accessible_events.moc"
