// Drives the real windows on Qt's offscreen platform, by their object names.
#include "Unit2.h"
#include "form_control.h"
#include "gen.h"
#include "shell.h"
#include "tapplication.h"
#include "timage.h"

#include "tedit.h"
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <stdexcept>

namespace {

// Drives the settings window Form1 and the output window Form2 by clicks, keys and field changes,
// and checks what the memo, the clipboard, the error boxes and the accessibility interfaces then
// show. The windows are set up once in main and live through the run, so state carries over
// between tests: init resets the fields, check boxes and clipboard, while the current page,
// Form2's visibility and the memo's text are left to the tests. clickAndAnswerBox answers modal
// boxes from a timer, and workedExample gives the snippet that the expected texts start from.
TEdit *edit(const char *name) { return control<TEdit>(Form1, name); }
QPlainTextEdit *memo() { return control<QPlainTextEdit>(Form2, "Memo1"); }

// What the next modal box said, after pressing its OK button.
struct BoxReport {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool okIsDefault = false;
    Qt::TextFormat format = Qt::AutoText;
};

// Clicks a button and answers the box it opens, if any.
BoxReport clickAndAnswerBox(QAbstractButton *button)
{
    // Keeps its default values if no box opens, so a caller that compares the text sees an empty
    // one.
    BoxReport report;
    QTimer poll;
    poll.setInterval(5);
    // A modal box runs its own event loop inside click(), so nothing after the click could answer
    // it. The timer is started beforehand and fires within that loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A tick may come before the box is up; polling then goes on.
        if (!box)
            return;
        poll.stop();
        // Everything is read before OK is pressed, since the box may be gone once its loop ends.
        report.text = box->text();
        report.title = box->windowTitle();
        report.icon = box->icon();
        report.buttonCount = static_cast<int>(box->buttons().size());
        report.okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
        report.format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    // Returns only after an opened box has been answered. The references captured above stay
    // valid, as the timer is destroyed with this call's other locals.
    button->click();
    return report;
}

// The twelve lines that the defaults set by init produce: every option 0, width 600, height 300
// and the function popUp. Only the address varies; tests of other settings replace parts of the
// result.
QString workedExample(const QString &address)
{
    return QStringLiteral("<!-- --Step 1-- Cut And paste this code into the HEAD of your HTML doc. -->\n"
                          "\n"
                          "<SCRIPT LANGUAGE=\"JavaScript\">\n"
                          "function popUp(page) {\n"
                          "so=eval(\"window.open('\"+page+\"','so','toolbar=0,scrollbars=0,location=0,status=0,menubar="
                          "0,resizable=0,width=600,height=300')\")\n"
                          "}\n"
                          "</SCRIPT>\n"
                          "\n"
                          "\n"
                          "<!-- --Step 2-- Add this part of the code to the body tag of your document. -->\n"
                          "\n"
                          "<BODY onUnload=\"popUp('%1')\">")
        .arg(address);
}

} // namespace

// Qt Test runs the slots in the order declared here, and the order matters. The first test expects
// an output window that has not been shown yet, and the last one closes the settings window and
// leaves the application terminating, so new tests belong between the two.
class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void startsWithOnlyTheSettingsWindowAndFocusOnGenerate();
    void settingsWindowLayout();
    void everyCaptionFitsItsControl();
    void enterPressesOnlyTheFocusedButton();
    void secondPageTabsThroughAddressHeightWidthName();
    void defaultsGiveTheWorkedExample();
    void secondRunGivesTheTextOnce();
    void nonAsciiTextCrossesUnchanged();
    void badWidthReportsAndLeavesTheOutputEmpty();
    void badWidthLeavesAVisibleOutputWindowVisible();
    void bothSizesBadQuoteTheWidth();
    void badFunctionNameIsReported();
    void closeThenGenerateShowsOnlyTheNewSnippet();
    void selectAllThenCopyPutsPlainTextOnTheClipboard();
    void copyWithoutSelectionCopiesEverything();
    void shortcutCopyIsPlainTextOnly();
    void outputWindowKeepsItsPlaceWhenShownAgain();
    void outputWindowLayoutAndScrolling();
    void tabInTheOutputWindowMovesTheFocus();
    void everyControlReachesItsSetting_data();
    void everyControlReachesItsSetting();
    void controlsHaveSpokenNames();
    void controlsHaveTheValuesScreenReadersRead();
    void editsAnswerWithTheirText();
    void anyExceptionIsReported();
    void periodRule_data();
    void periodRule();
    void noBoxWhileTerminating();
};

// Qt Test calls this before every test function, and before each row of those with data. Edit1 is
// the address, Edit2 the height, Edit3 the width and Edit4 the function name, so the numbers don't
// follow the order of the snippet.
void WindowsTest::init()
{
    edit("Edit1")->setText(QStringLiteral("http://www.example.com/popup.html"));
    edit("Edit2")->setText(QStringLiteral("300"));
    edit("Edit3")->setText(QStringLiteral("600"));
    edit("Edit4")->setText(QStringLiteral("popUp"));
    for (int i = 1; i <= 8; ++i)
        control<QCheckBox>(Form1, qPrintable(QStringLiteral("CheckBox%1").arg(i)))->setChecked(false);
    QApplication::clipboard()->clear();
}

void WindowsTest::startsWithOnlyTheSettingsWindowAndFocusOnGenerate()
{
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    // QApplication::focusWidget() is null while none of the application's windows is active, so
    // the test waits for activation before asking.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QApplication::focusWidget(), control(Form1, "Button1"));
    QCOMPARE(control<QTabWidget>(Form1, "PageControl1")->currentIndex(), 0);
}

void WindowsTest::settingsWindowLayout()
{
    QCOMPARE(Form1->size(), QSize(313, 271));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Velmora"));
    QCOMPARE(Form1->palette().color(QPalette::Window), QColor(192, 192, 192));
    const QRect desktop = Form1->screen()->geometry();
    // The halves are whole-number divisions, 156 and 135, so on a screen of 800 by 600 the window
    // would stand at (244, 165).
    QCOMPARE(Form1->pos(), QPoint(desktop.width() / 2 - 313 / 2, desktop.height() / 2 - 271 / 2));

    auto *banner = control<TImage>(Form1, "Image1");
    QCOMPARE(banner->geometry(), QRect(0, 0, 313, 33));
    // The picture is wider than its control, 560 pixels against 313, so the size is asked of the
    // picture and not of the widget.
    QCOMPARE(banner->pictureSize(), QSize(560, 30));
    QVERIFY(!banner->pixmapForScreen().hasAlphaChannel()); // a 24-bit picture

    auto *tabs = control<QTabWidget>(Form1, "PageControl1");
    QCOMPARE(tabs->tabBar()->tabRect(0).width(), 145);
    QCOMPARE(tabs->tabBar()->tabRect(1).width(), 145);
    for (const char *name : {"Button1", "Button2"})
        QCOMPARE(control<QPushButton>(Form1, name)->palette().color(QPalette::Button), QColor(192, 192, 192));
    // The largest int, so the address field sets no practical limit; a QLineEdit would stop at
    // 32767 by default.
    QCOMPARE(edit("Edit1")->maxLength(), 2147483647);
    // The labels don't pair with the edits by number: Label2 belongs to Edit4 and Label4 to Edit2.
    const char *buddies[][2] = {{"Label1", "Edit1"}, {"Label2", "Edit4"}, {"Label3", "Edit3"}, {"Label4", "Edit2"}};
    for (const auto &[label, buddy] : buddies)
        QCOMPARE(control<QLabel>(Form1, label)->buddy(), control(Form1, buddy));
}

void WindowsTest::everyCaptionFitsItsControl()
{
    for (QLabel *label : Form1->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            QVERIFY2(
                label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
    }
    for (QAbstractButton *button :
        Form1->findChildren<QAbstractButton *>() + Form2->findChildren<QAbstractButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool isCheckBox = qobject_cast<QCheckBox *>(button) != nullptr;
        // The style knows how much of a check box its indicator leaves for the text. For push
        // buttons, 4 pixels on each side are kept free.
        const int room = isCheckBox
            ? button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width()
            : button->width() - 8;
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= room, qPrintable(button->text()));
    }
}

void WindowsTest::enterPressesOnlyTheFocusedButton()
{
    // Generating shows the output window, so it starts hidden here.
    Form2->hide();
    auto *generate = control<QPushButton>(Form1, "Button1");
    QSignalSpy clicks(generate, &QPushButton::clicked);
    // In a dialog, Return in a field could press a default button and Escape could close the
    // window. Neither may happen here: no click is counted and the window stays visible.
    QTest::keyClick(edit("Edit1"), Qt::Key_Return);
    QTest::keyClick(edit("Edit1"), Qt::Key_Escape);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(Form1->isVisible());
    QTest::keyClick(generate, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QTest::keyClick(generate, Qt::Key_Space);
    QCOMPARE(clicks.count(), 2);
}

namespace {

// The control that the Tab key reaches from the focused one. Qt may keep
// pages and labels between the stops in its raw focus chain; only the
// stops a key press reaches count.
QWidget *afterTab(QWidget *from)
{
    // Focus is set first, so each call stands on its own and doesn't depend on where the last one
    // ended.
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClick(from, Qt::Key_Tab);
    // Asks the window for its own focus widget, which is kept even while the window is not the
    // active one.
    return Form1->focusWidget();
}

} // namespace

// Tab goes from the buttons to the tab bar and into the page shown; through
// the second page it goes address, height, width, name, then back to
// "Generate Code".
void WindowsTest::secondPageTabsThroughAddressHeightWidthName()
{
    auto *pages = control<QTabWidget>(Form1, "PageControl1");
    QCOMPARE(afterTab(control(Form1, "Button1")), control(Form1, "Button2"));
    QCOMPARE(afterTab(control(Form1, "Button2")), pages->tabBar());
    QCOMPARE(afterTab(pages->tabBar()), control(Form1, "CheckBox1"));
    // Starts from the page's last check box, so this shows the way out of the page without tabbing
    // through the others.
    QCOMPARE(afterTab(control(Form1, "CheckBox8")), control(Form1, "Button1"));
    pages->setCurrentIndex(1);
    QCOMPARE(afterTab(pages->tabBar()), edit("Edit1"));
    QWidget *at = edit("Edit1");
    // The visiting order is address, height, width, name, which here happens to be the order of
    // the numbers.
    for (const char *next : {"Edit2", "Edit3", "Edit4"}) {
        at = afterTab(at);
        QCOMPARE(at, edit(next));
    }
    QCOMPARE(afterTab(edit("Edit4")), control(Form1, "Button1"));
    // init doesn't reset the page, so the first one is brought back for the tests that follow.
    pages->setCurrentIndex(0);
}

void WindowsTest::defaultsGiveTheWorkedExample()
{
    // No box is expected, but if one opened, a plain click would wait in it for good; this way it
    // is answered and the comparisons below fail instead.
    clickAndAnswerBox(control<QPushButton>(Form1, "Button1"));
    QVERIFY(Form2->isVisible());
    QCOMPARE(memo()->toPlainText(), workedExample(QStringLiteral("http://www.example.com/popup.html")));
    QCOMPARE(memo()->document()->blockCount(), 12);
}

void WindowsTest::secondRunGivesTheTextOnce()
{
    auto *generate = control<QPushButton>(Form1, "Button1");
    generate->click();
    generate->click();
    // Twelve lines after two runs show that the second replaced the first; appended text would
    // give more.
    QCOMPARE(memo()->document()->blockCount(), 12);
    // The caret has to end in the last line, as after writing the text from top to bottom.
    QCOMPARE(memo()->textCursor().block(), memo()->document()->lastBlock());
}

void WindowsTest::nonAsciiTextCrossesUnchanged()
{
    // The umlauts and ß take two bytes in UTF-8 and the euro sign three, so a byte-wise or Latin-1
    // step on the way would show in the result.
    edit("Edit1")->setText(QStringLiteral("http://h/größe €.html"));
    edit("Edit4")->setText(QStringLiteral("öffnen"));
    control<QPushButton>(Form1, "Button1")->click();
    QCOMPARE(
        memo()->document()->lastBlock().text(), QStringLiteral("<BODY onUnload=\"öffnen('http://h/größe €.html')\">"));
}

void WindowsTest::badWidthReportsAndLeavesTheOutputEmpty()
{
    // An earlier test may have left the window open; hidden first, it can be visible below only if
    // this click showed it.
    Form2->hide();
    // Gives the failing run something to clear, so that an empty memo afterwards proves it was
    // emptied.
    memo()->setPlainText(QStringLiteral("left over"));
    edit("Edit3")->setText(QStringLiteral("abc"));
    const BoxReport box = clickAndAnswerBox(control<QPushButton>(Form1, "Button1"));
    QCOMPARE(box.text, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, QString());
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.okIsDefault);
    QVERIFY(memo()->toPlainText().isEmpty());
    QVERIFY(!Form2->isVisible());
    // The rejected input stays in the field for the user to correct.
    QCOMPARE(edit("Edit3")->text(), QStringLiteral("abc"));
}

void WindowsTest::badWidthLeavesAVisibleOutputWindowVisible()
{
    control<QPushButton>(Form1, "Button1")->click();
    QVERIFY(Form2->isVisible());
    // Leading digits are not enough: "12px" is refused as a whole.
    edit("Edit3")->setText(QStringLiteral("12px"));
    clickAndAnswerBox(control<QPushButton>(Form1, "Button1"));
    QVERIFY(Form2->isVisible());
    // The window stays up but no longer shows the snippet of the good run before.
    QVERIFY(memo()->toPlainText().isEmpty());
}

void WindowsTest::bothSizesBadQuoteTheWidth()
{
    // Both sizes are wrong, and only the width is quoted. The spaces around it are in the message
    // too, so the text is reported untrimmed.
    edit("Edit3")->setText(QStringLiteral(" <b>wide</b> "));
    edit("Edit2")->setText(QStringLiteral("tall"));
    const BoxReport box = clickAndAnswerBox(control<QPushButton>(Form1, "Button1"));
    QCOMPARE(box.text, QStringLiteral("' <b>wide</b> ' is not a valid integer value."));
    QCOMPARE(box.format, Qt::PlainText); // shown as typed, not as markup
}

void WindowsTest::badFunctionNameIsReported()
{
    Form2->hide();
    // Name and width are both wrong; the message is about the name, so that is the check that
    // wins.
    edit("Edit4")->setText(QStringLiteral("my popup"));
    edit("Edit3")->setText(QStringLiteral("abc"));
    QCOMPARE(clickAndAnswerBox(control<QPushButton>(Form1, "Button1")).text,
        QStringLiteral("'my popup' is not a valid function name."));
    QVERIFY(memo()->toPlainText().isEmpty());
    QVERIFY(!Form2->isVisible());
}

void WindowsTest::closeThenGenerateShowsOnlyTheNewSnippet()
{
    control<QPushButton>(Form1, "Button1")->click();
    control<QPushButton>(Form2, "Button3")->click();
    QVERIFY(!Form2->isVisible());
    // Closing only hides the window: its text is still there.
    QCOMPARE(memo()->document()->blockCount(), 12);
    // Text the user added must go as well when the next snippet is generated, which the exact
    // comparison at the end checks.
    memo()->appendPlainText(QStringLiteral("typed by the user"));
    edit("Edit1")->setText(QStringLiteral("B"));
    control<QPushButton>(Form1, "Button1")->click();
    QVERIFY(Form2->isVisible());
    QCOMPARE(memo()->toPlainText(), workedExample(QStringLiteral("B")));
}

void WindowsTest::selectAllThenCopyPutsPlainTextOnTheClipboard()
{
    control<QPushButton>(Form1, "Button1")->click();
    // QPlainTextEdit's toPlainText turns no-break spaces into ordinary ones, so a copy made that
    // way would lose this character; the expected text below keeps it.
    memo()->appendPlainText(QStringLiteral("typed\u00A0by the user"));
    control<QPushButton>(Form2, "Button1")->click();
    // Selecting all also moves the focus to the memo.
    QCOMPARE(Form2->focusWidget(), memo());
    control<QPushButton>(Form2, "Button2")->click();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    // Exactly one format may be offered, so that a program receiving the paste can't pick a
    // formatted version.
    QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(copied->text(),
        workedExample(QStringLiteral("http://www.example.com/popup.html")) +
            QStringLiteral("\ntyped\u00A0by the user"));
}

void WindowsTest::copyWithoutSelectionCopiesEverything()
{
    // An address that no other test uses ties the copied text to this run.
    edit("Edit1")->setText(QStringLiteral("C"));
    control<QPushButton>(Form1, "Button1")->click();
    control<QPushButton>(Form2, "Button2")->click();
    QCOMPARE(QApplication::clipboard()->text(), workedExample(QStringLiteral("C")));

    // Selects the first four characters by moving the position from 0 to 4 with the anchor held.
    // With a selection present, the same button must copy that part alone.
    QTextCursor cursor = memo()->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
    control<QPushButton>(Form2, "Button2")->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<!--"));
}

void WindowsTest::shortcutCopyIsPlainTextOnly()
{
    control<QPushButton>(Form1, "Button1")->click();
    memo()->selectAll();
    // The memo's own copy function, not the Copy button, so the plain-text rule must hold in the
    // memo itself.
    memo()->copy();
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(copied->text(), workedExample(QStringLiteral("http://www.example.com/popup.html")));
}

void WindowsTest::outputWindowKeepsItsPlaceWhenShownAgain()
{
    control<QPushButton>(Form1, "Button1")->click();
    // A place and size of the user's choosing, which must survive hiding and the next showing.
    Form2->setGeometry(QRect(QPoint(30, 40), QSize(500, 300)));
    Form2->hide();
    control<QPushButton>(Form1, "Button1")->click();
    QCOMPARE(Form2->geometry(), QRect(QPoint(30, 40), QSize(500, 300)));
}

void WindowsTest::outputWindowLayoutAndScrolling()
{
    control<QPushButton>(Form1, "Button1")->click();
    // Sets the size itself, since the test before may have left another one; the events are then
    // processed so that the layout has settled before it is measured.
    Form2->resize(640, 353);
    QCoreApplication::processEvents();
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Cut and Paste window"));
    QCOMPARE(memo()->geometry(), QRect(8, 8, 609, 289));
    QCOMPARE(memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo()->wordWrapMode(), QTextOption::WordWrap);
    QCOMPARE(memo()->maximumBlockCount(), 0);
    auto *scroll = control<QScrollArea>(Form2, "ScrollArea");
    // The content of 633 by 345 fits into the 640 by 353 window, so no bar is needed. At 400 by
    // 200 it is too big both ways, and both bars must appear.
    QCOMPARE(scroll->widget()->size(), QSize(633, 345));
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    Form2->resize(400, 200);
    QCoreApplication::processEvents();
    QVERIFY(scroll->horizontalScrollBar()->isVisible());
    QVERIFY(scroll->verticalScrollBar()->isVisible());
    QCOMPARE(memo()->geometry(), QRect(8, 8, 609, 289)); // nothing is anchored
    Form2->resize(640, 353);
}

// A keyboard user on the way from the selected text to "Copy" changes nothing.
void WindowsTest::tabInTheOutputWindowMovesTheFocus()
{
    control<QPushButton>(Form1, "Button1")->click();
    Form2->activateWindow();
    // The checks below use the application-wide focus widget, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    const QString snippet = memo()->toPlainText();
    control<QPushButton>(Form2, "Button1")->click();
    QCOMPARE(QApplication::focusWidget(), memo());
    // The whole snippet is selected at this point, so a Tab taken as typing would replace all of
    // it.
    QTest::keyClick(memo(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(Form2, "Button1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control(Form2, "Button2"));
    // Two steps back: from Button2 to Button1, and from there to the memo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), memo());
    memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(memo(), Qt::Key_Tab); // no selection: still no tab in the code
    QCOMPARE(memo()->toPlainText(), snippet);
    // Hands activation back to the settings window.
    Form1->activateWindow();
}

// Each control, changed alone, changes the snippet exactly where its setting
// lands: the row's text replaced, everything else as with the defaults.
void WindowsTest::everyControlReachesItsSetting_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value"); // an edit's new text; empty for a check box
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Each row holds the control, its new value, and the text before and after. Centring adds
    // three lines whose offsets are half the default sizes, 600 / 2 = 300 and 300 / 2 = 150. The
    // function name's row ends in a bracket and matches twice, at the definition and at the call,
    // and both must change.
    const char *rows[][4] = {
        {"CheckBox1", "", "toolbar=0", "toolbar=1"},
        {"CheckBox2", "", "location=0", "location=1"},
        {"CheckBox3", "", "scrollbars=0", "scrollbars=1"},
        {"CheckBox4", "", "resizable=0", "resizable=1"},
        {"CheckBox5", "", "menubar=0", "menubar=1"},
        {"CheckBox6", "", "status=0", "status=1"},
        {"CheckBox7", "", "height=300')\")\n}",
            "height=300')\")\nwidth=(screen.width/2)-300\nheight=(screen.height/"
            "2)-150\nso.window.moveTo(width,height)\n}"},
        {"CheckBox8", "", "onUnload=", "onLoad="},
        {"Edit1", "http://elsewhere.test/b.html", "http://www.example.com/popup.html", "http://elsewhere.test/b.html"},
        {"Edit4", "openIt", "popUp(", "openIt("},
        {"Edit3", "640", "width=600", "width=640"},
        {"Edit2", "480", "height=300", "height=480"},
    };
    for (const auto &[name, value, before, after] : rows)
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(value) << QString::fromUtf8(before)
                            << QString::fromUtf8(after);
}

void WindowsTest::everyControlReachesItsSetting()
{
    // This variable hides the function of the same name, so the function is called with a leading
    // :: below.
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QString expected = workedExample(QStringLiteral("http://www.example.com/popup.html"));
    // Guards the row itself: if the text to replace weren't there, replace would do nothing and
    // the row would expect the unchanged default.
    QVERIFY(expected.contains(before));
    // Replaces every occurrence, which the function name needs.
    expected.replace(before, after);
    QWidget *changed = ::control(Form1, qPrintable(control));
    if (auto *check = qobject_cast<QCheckBox *>(changed))
        check->setChecked(true);
    else
        static_cast<TEdit *>(changed)->setText(value);
    ::control<QPushButton>(Form1, "Button1")->click();
    QCOMPARE(memo()->toPlainText(), expected);
}

// Names without the captions' arrows, so that a screen reader does not spell
// them out; the banner and each tab page named too.
void WindowsTest::controlsHaveSpokenNames()
{
    const char *names[][2] = {{"CheckBox1", "Toolbar"}, {"CheckBox2", "Location Bar"}, {"CheckBox3", "Scrollbars"},
        {"CheckBox4", "Resizeable"}, {"CheckBox5", "Menu Bar"}, {"CheckBox6", "Status Bar"},
        {"CheckBox7", "Center the Window"}, {"CheckBox8", "Open popup on Load"}, {"Edit1", "File to Open"},
        {"Edit4", "Function Name"}, {"Edit3", "popUp Width in Pixels"}, {"Edit2", "popUp Height in Pixels"},
        {"Image1", "Velmora pop-up window code"}, {"TabSheet1", "Settings 1"}, {"TabSheet2", "Settings 2"},
        {"Label1", "File to Open"}, {"Label2", "Function Name"}, {"Label3", "popUp Width in Pixels"},
        {"Label4", "popUp Height in Pixels"}};
    // The labels are listed along with the edits, so a label and its field must give the same
    // spoken name.
    for (const auto &[object, name] : names) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control(Form1, object));
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(name));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(control(Form1, "Image1"))->role(), QAccessible::Graphic);
    QCOMPARE(QAccessible::queryAccessibleInterface(control(Form1, "TabSheet1"))->text(QAccessible::Description),
        QStringLiteral("popUp Checkbox Settings (Check the box for yes)"));
    QCOMPARE(QAccessible::queryAccessibleInterface(memo())->text(QAccessible::Name), QStringLiteral("Generated code"));
    // The visible captions stay as they are.
    QCOMPARE(control<QCheckBox>(Form1, "CheckBox1")->text(), QStringLiteral("<< Toolbar"));
    QCOMPARE(control<QLabel>(Form1, "Label1")->text(), QStringLiteral("File to Open >>"));
}

// What a screen reader reads of each control besides its name, as Qt's UI
// Automation providers read it on Windows: the Value pattern an accessible's
// Value text and read-only state (and SetValue its Value text), the Toggle
// pattern a checkable one's checked state.
void WindowsTest::controlsHaveTheValuesScreenReadersRead()
{
    for (const char *name : {"Edit1", "Edit4", "Edit3", "Edit2"}) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit(name));
        const QString value = edit(name)->text();
        QCOMPARE(accessible->text(QAccessible::Value), value);
        QVERIFY(!accessible->state().readOnly);
        // Writes through the accessible interface and reads from the widget, to show that the two
        // share one text.
        accessible->setText(QAccessible::Value, QStringLiteral("123"));
        QCOMPARE(edit(name)->text(), QStringLiteral("123"));
        // Puts the old text back: a width or height of 123 would otherwise reach the snippet
        // generated below.
        accessible->setText(QAccessible::Value, value);
    }
    auto *box = control<QCheckBox>(Form1, "CheckBox3");
    QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(box);
    QVERIFY(toggle->state().checkable);
    // init has unticked the box, so the one click below must tick it, and the interface fetched
    // before the click must report the change.
    QVERIFY(!toggle->state().checked);
    box->click();
    QVERIFY(toggle->state().checked);

    ::control<QPushButton>(Form1, "Button1")->click();
    QAccessibleInterface *code = QAccessible::queryAccessibleInterface(memo());
    QCOMPARE(code->text(QAccessible::Value), memo()->toPlainText());
    QVERIFY(code->text(QAccessible::Value).startsWith(QStringLiteral("<!-- --Step 1--")));
    // The state is a bit-field, so the cast gives QCOMPARE two values of type bool.
    QCOMPARE(bool(code->state().readOnly), memo()->isReadOnly());
}

// Each edit answers an assistive tool with its text, piece by piece: the
// forms' layer's factory gives it the field's accessible interface, whose
// answers the field's own suite checks.
void WindowsTest::editsAnswerWithTheirText()
{
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        // textInterface() gives null for an accessible without text support, so it is checked
        // before use, with the edit's name as the message.
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(edit(name))->textInterface();
        QVERIFY2(text, name);
        // Reads the range from 0 to the reported character count, so a wrong count would show as
        // well as wrong text.
        QCOMPARE(text->text(0, text->characterCount()), edit(name)->text());
    }
}

void WindowsTest::anyExceptionIsReported()
{
    // A button of the test's own is enough, since dispatch is what turns the exception into a box.
    // The message ends in a letter, so the box adds a period.
    QPushButton trigger;
    QObject::connect(&trigger, &QPushButton::clicked,
        [] { TApplication::instance()->dispatch([] { throw std::out_of_range("index 7 is out of range"); }); });
    QCOMPARE(clickAndAnswerBox(&trigger).text, QStringLiteral("index 7 is out of range."));
}

void WindowsTest::periodRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // A period follows a last character that is a letter, a digit, a slash, a colon or a question
    // mark; after a period, quote, bracket, hyphen or space, and for an empty message, nothing is
    // added. The rows fit a comparison by character code, as the first group all lie above the
    // period and the second don't.
    const char *rows[][2] = {{"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"ends in 7", "ends in 7."}, {"ends in /", "ends in /."}, {"ends in :", "ends in :."},
        {"ends in ?", "ends in ?."}, {"ends in .", "ends in ."}, {"ends in '", "ends in '"}, {"ends in )", "ends in )"},
        {"ends in -", "ends in -"}, {"ends in ", "ends in "}, {"", ""}};
    for (const auto &[message, shown] : rows)
        QTest::newRow(message) << QString::fromUtf8(message) << QString::fromUtf8(shown);
}

void WindowsTest::periodRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // Calls the rule directly, so no box has to open for each row.
    QCOMPARE(TApplication::errorReportText(message), shown);
}

void WindowsTest::noBoxWhileTerminating()
{
    control<QPushButton>(Form1, "Button1")->click();
    QVERIFY(Form1->close()); // the close box's way: it ends the program
    // Nothing here resets this state, which is why the test comes last.
    QVERIFY(TApplication::instance()->isTerminating());
    // A width that normally brings up the error box, as the earlier tests show.
    edit("Edit3")->setText(QStringLiteral("abc"));
    control<QPushButton>(Form1, "Button1")->click(); // would hang in the box if one were shown
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// Written out instead of using QTEST_MAIN, because the tests need a TApplication and the program's
// own windows. The application object must exist before any widget, and setUpApplication must run
// before Form1 is used.
int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    setUpApplication(application);
    // The first test expects the settings window to be up already, and the output window not.
    Form1->show();
    WindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windows.moc"
