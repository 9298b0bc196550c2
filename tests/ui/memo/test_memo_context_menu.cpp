// The text area's context menu against the one Qt's plain-text edit makes
// for the same state: the same actions in the same order, labels,
// shortcuts, names, icons and enabled states, and the separators between.
#include "memocontextmenu.h"
#include "plaintextview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTranslator>

// Makes Qt's menu and ours from matching states, turns each into a list of strings and compares
// the lists. The data rows vary text, selection, undo state, the read-only flag and the clipboard,
// while a separate test marks the labels through a translator. The last test leaves Qt out and
// triggers our actions to see which functions run.
class MemoContextMenuTest : public QObject {
    Q_OBJECT

private slots:
    void menuAsQt_data();
    void menuAsQt();
    void translatedAsQt();
    void actionsCallTheWidget();
};

namespace {

// An enabled action with an icon reads "text [name] icon", a disabled one without "text [name]
// disabled". Only the presence of an icon is noted, not which one it is.
QStringList entriesOf(QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("----");
        else
            entries << QStringLiteral("%1 [%2]%3%4")
                           .arg(action->text(), action->objectName())
                           .arg(action->isEnabled() ? QString() : QStringLiteral(" disabled"))
                           .arg(action->icon().isNull() ? QString() : QStringLiteral(" icon"));
    }
    return entries;
}

// A state of the text area, made the same in Qt's edit and in the view.
struct State {
    QString text;
    int anchor = 0;
    int position = 0;
    // Takes the inserted text back, so the menu is made for an empty document with a step to redo.
    bool undone = false;
    bool readOnly = false;
    QString clipboard;
};

// A translation of Qt's text control's labels alone, each marked.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null string sends Qt on to its other translators and then to the source text, so
        // labels from any other context stay unmarked and would show up in the comparison.
        if (qstrcmp(context, "QWidgetTextControl") != 0)
            return {};
        return QStringLiteral("<") + QString::fromUtf8(sourceText) + u'>';
    }
    // A QTranslator with no file loaded reports itself empty. This one translates without a file,
    // so it has to say otherwise to be installed as a working translator.
    bool isEmpty() const override { return false; }
};

} // namespace

// Lets the test's data table hold a State. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(State)

void MemoContextMenuTest::menuAsQt_data()
{
    QTest::addColumn<State>("state");
    QTest::newRow("empty") << State{};
    QTest::newRow("text") << State{QStringLiteral("some text"), 4, 4, false, false, {}};
    // The text has 14 characters, and 2 to 12 runs from inside "some" across the line break to the
    // middle of "more".
    QTest::newRow("a selection") << State{QStringLiteral("some text\nmore"), 2, 12, false, false, {}};
    QTest::newRow("undo available") << State{QStringLiteral("typed"), 5, 5, false, false, QStringLiteral("paste me")};
    QTest::newRow("redo available") << State{QStringLiteral("typed"), 0, 0, true, false, {}};
    QTest::newRow("read only") << State{QStringLiteral("read only"), 0, 4, false, true, QStringLiteral("paste me")};
    QTest::newRow("read only, empty") << State{QString(), 0, 0, false, true, {}};
}

void MemoContextMenuTest::menuAsQt()
{
    QFETCH(State, state);
    // Set for every row and before the menus are made, since the clipboard is shared and would
    // otherwise still hold an earlier row's text when paste is enabled or disabled.
    QGuiApplication::clipboard()->setText(state.clipboard);
    QPlainTextEdit qt;
    PlainTextView view;
    QTextCursor(qt.document()).insertText(state.text);
    view.document().insertText(state.text);
    if (state.undone) {
        qt.undo();
        view.document().undo();
    }
    QTextCursor cursor(qt.document());
    // Keeps the position inside what is left of the text: "typed" allows up to 5, and after an
    // undo the count is 1 and only 0 remains.
    cursor.setPosition(std::min(state.anchor, int(qt.document()->characterCount()) - 1));
    cursor.setPosition(std::min(state.position, int(qt.document()->characterCount()) - 1), QTextCursor::KeepAnchor);
    qt.setTextCursor(cursor);
    view.setSelection(cursor.anchor(), cursor.position());
    qt.setReadOnly(state.readOnly);
    view.twin().setReadOnly(state.readOnly);
    QMenu *qtMenu = qt.createStandardContextMenu();
    // The MemoContextMenu is gone at the end of this statement, so the menu has to stand without
    // it. The functions are left empty because nothing is triggered here.
    QMenu *ours = MemoContextMenu(view, {}).create(&view.twin());
    QCOMPARE(entriesOf(ours), entriesOf(qtMenu));
    QCOMPARE(ours->parent(), &view.twin());
    delete qtMenu;
    delete ours;
}

// The labels are translated where Qt translates its own.
void MemoContextMenuTest::translatedAsQt()
{
    MarkingTranslator translator;
    // Labels are looked up while a menu is being made, so the translator must be in place before
    // both and can go before the checks.
    QCoreApplication::installTranslator(&translator);
    QPlainTextEdit qt;
    PlainTextView view;
    QMenu *qtMenu = qt.createStandardContextMenu();
    QMenu *ours = MemoContextMenu(view, {}).create(&view.twin());
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(entriesOf(ours), entriesOf(qtMenu));
    // Two untranslated menus would be equal too; this shows that the marks really arrived, with
    // the shortcut after the tab left unmarked.
    QVERIFY(entriesOf(ours).first().startsWith(QLatin1String("<&Undo>\t")));
    delete qtMenu;
    delete ours;
}

// Each action calls the function the widget gave for it.
void MemoContextMenuTest::actionsCallTheWidget()
{
    PlainTextView view;
    view.document().insertText(QStringLiteral("text"));
    view.setSelection(0, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    QStringList called;
    const auto call = [&called](const char *name) { return [&called, name] { called << QLatin1String(name); }; };
    // The functions are matched by place, so their order here is part of what is tested.
    MemoContextMenu menu(view,
        {call("undo"), call("redo"), call("cut"), call("copy"), call("paste"), call("delete"), call("select all")});
    QMenu *made = menu.create(&view.twin());
    for (QAction *action : made->actions())
        if (!action->isSeparator())
            action->trigger();
    // Redo is missing because nothing was undone: its action is disabled, and triggering a
    // disabled action does nothing. The text, selection and clipboard set above enable the other
    // six.
    QCOMPARE(called,
        QStringList({QStringLiteral("undo"), QStringLiteral("cut"), QStringLiteral("copy"), QStringLiteral("paste"),
            QStringLiteral("delete"), QStringLiteral("select all")}));
    delete made;
}

QTEST_MAIN(MemoContextMenuTest)
#include "test_memo_context_menu.moc"
