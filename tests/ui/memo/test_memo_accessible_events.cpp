// The events the text area sends assistive tools as its caret and selection
// move, against those Qt's plain-text edit sends for the same moves.
#include "memoaccessibleevents.h"
#include "plaintextview.h"

#include <QAccessible>
#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

class MemoAccessibleEventsTest : public QObject {
    Q_OBJECT

private slots:
    void caretAndSelectionEventsAsQt();
    void noTextEventsWhileInactive();
};

namespace {

QObject *listenedTo = nullptr;
QStringList heard;

// Writes down the caret and selection events sent for the object listened
// to.
void listen(QAccessibleEvent *event)
{
    if (event->object() != listenedTo)
        return;
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
        heard << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        heard << QStringLiteral("selection %1-%2").arg(selection->selectionStart()).arg(selection->selectionEnd());
        break;
    }
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        heard << QStringLiteral("text");
        break;
    default:
        break;
    }
}

QStringList heardFrom(QObject *object, const std::function<void()> &doing)
{
    heard.clear();
    listenedTo = object;
    doing();
    listenedTo = nullptr;
    return heard;
}

} // namespace

// Random selections and caret moves set on Qt's edit and on the view, whose
// widget tells the events object as the text area does: the selection,
// then the caret where it moved.
void MemoAccessibleEventsTest::caretAndSelectionEventsAsQt()
{
    QAccessible::installUpdateHandler(listen);
    const QString text = QStringLiteral("first line\nsecond line\n\nlast");
    QPlainTextEdit qt;
    QTextCursor(qt.document()).insertText(text);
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
        const int anchor = int(random.bounded(count + 1));
        const int position = random.bounded(3) == 0 ? anchor : int(random.bounded(count + 1));
        const QStringList fromQt = heardFrom(&qt, [&] {
            QTextCursor cursor(qt.document());
            cursor.setPosition(random.bounded(4) == 0 ? qt.textCursor().anchor() : anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            qt.setTextCursor(cursor);
        });
        const QStringList ours = heardFrom(&widget, [&] {
            const int before = view.document().position();
            view.setSelection(qt.textCursor().anchor(), qt.textCursor().position());
            events.selectionMayHaveChanged();
            if (view.document().position() != before)
                events.cursorMoved();
        });
        QCOMPARE(ours, fromQt);
        told += int(fromQt.size());
    }
    QVERIFY(told > 300);
    QAccessible::installUpdateHandler(nullptr);
}

// Qt's text control tells text changes only to an active accessibility
// bridge, which the offscreen platform has not.
void MemoAccessibleEventsTest::noTextEventsWhileInactive()
{
    QAccessible::installUpdateHandler(listen);
    QVERIFY(!QAccessible::isActive());
    PlainTextView view;
    QWidget widget;
    MemoAccessibleEvents events(&widget, view.document());
    view.document().setChangeListener([&events](const MemoChange &change) { events.changed(change); });
    const QStringList ours = heardFrom(&widget, [&] {
        view.document().insertText(QStringLiteral("typed"));
        events.editFinished();
    });
    QCOMPARE(ours, QStringList());
    QAccessible::installUpdateHandler(nullptr);
}

QTEST_MAIN(MemoAccessibleEventsTest)
#include "test_memo_accessible_events.moc"
