// The forms' layer's text area (TMemo) against Qt's text area, side by
// side on Qt's offscreen platform.
#include "tform.h"
#include "tmemo.h"
#include "widget_pictures.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

// Renders a QPlainTextEdit and a TMemo brought to the same state and requires equal images. Each
// table row is a MemoState, mostly built by memoState, holding text, selection, scroll values and
// a colour choice. One apply function sets up both widgets through the QPlainTextEdit interface,
// so any difference lies in how they lay out and paint. Its order matters: size, font and
// wrapping, then text, then selection, and scrolling after the widget is shown.
struct MemoState {
    QString text;
    int selectionStart = 0, selectionEnd = 0;
    int horizontalScroll = 0, verticalScroll = 0;
    bool dark = false;
};

// Set up as the output window's text area is.
void apply(QPlainTextEdit &memo, const MemoState &state)
{
    memo.resize(609, 289);
    memo.setFont(TForm::formFont());
    memo.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo.setWordWrapMode(QTextOption::WordWrap);
    if (state.dark) {
        // Setting a colour without naming a group sets it for active, inactive and disabled
        // widgets alike, so the selection keeps these colours in a window shown inactive.
        QPalette dark = memo.palette();
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        dark.setColor(QPalette::Highlight, QColor(0x30, 0x60, 0xa0));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        memo.setPalette(dark);
    }
    memo.setPlainText(state.text);
    // Runs after setPlainText, which makes the blocks anew; a flag set earlier would go with the
    // old ones.
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    QTextCursor cursor(memo.document());
    // The first call sets caret and anchor together, the second moves the caret alone. Equal
    // values, memoState's default, select nothing.
    cursor.setPosition(state.selectionStart);
    cursor.setPosition(state.selectionEnd, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    showInactive(memo);
    // Scroll bars hold a value within their range, which depends on the text and the viewport's
    // size, so scrolling comes last.
    memo.horizontalScrollBar()->setValue(state.horizontalScroll);
    memo.verticalScrollBar()->setValue(state.verticalScroll);
}

MemoState memoState(const QString &text, int selectionStart = 0, int selectionEnd = 0)
{
    MemoState state;
    state.text = text;
    state.selectionStart = selectionStart;
    state.selectionEnd = selectionEnd;
    return state;
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void memoPaintsAsQtsTextArea_data();
    void memoPaintsAsQtsTextArea();
};

// Qt Test runs this once before the first row, so it covers all the pictures.
void ControlsTest::initTestCase() { holdStillForPictures(); }

void ControlsTest::memoPaintsAsQtsTextArea_data()
{
    QTest::addColumn<MemoState>("state");
    QString body = QStringLiteral("<BODY onUnload=\"popUp('http://www.example.com/");
    // Pads the line to 262,144 characters. Word wrapping finds no break in the run of letters, so
    // it stays one line far wider than the widget, which gives the sideways scrolling rows their
    // room.
    body.resize(1 << 18, QLatin1Char('a'));
    body += QStringLiteral("')\">");
    const QString lines = QStringLiteral("<!-- Step 1 -->\n\nfunction popUp(page) {\n}\n");
    const QString snippet = lines + body + QStringLiteral("\n<!-- end -->");
    // The long line starts at 42, the length of the text before it, so bodyStart + 20 is position
    // 62.
    const int bodyStart = int(lines.size());
    QString hebrew;
    while (hebrew.size() < (1 << 16))
        hebrew += QStringLiteral("\u05d3\u05e3\u05d1\u05d3\u05d9\u05e7\u05d4");

    QTest::newRow("short lines") << memoState(lines + QStringLiteral("a line with blanks that wraps at the width"));
    QTest::newRow("long line") << memoState(snippet);
    QTest::newRow("long line, all selected") << memoState(snippet, 0, int(snippet.size()));
    QTest::newRow("selection ending in the long line") << memoState(snippet, 5, bodyStart + 60);
    QTest::newRow("selection starting in the long line") << memoState(snippet, bodyStart + 30, int(snippet.size()));
    QTest::newRow("selection inside the long line") << memoState(snippet, bodyStart + 20, bodyStart + 70);
    MemoState scrolled = memoState(snippet, bodyStart + 1000, bodyStart + 1100);
    scrolled.horizontalScroll = 6000;
    QTest::newRow("scrolled sideways into a selection") << scrolled;
    MemoState inside = memoState(snippet, bodyStart + 1000, bodyStart + 2000);
    inside.horizontalScroll = 6000;
    QTest::newRow("scrolled sideways inside a selection") << inside;
    MemoState edge = memoState(snippet, bodyStart + 1500, bodyStart + 1600);
    edge.horizontalScroll = 8000;
    QTest::newRow("scrolled sideways to a selection's edges") << edge;
    MemoState below = memoState(snippet, 0, int(snippet.size()));
    below.verticalScroll = 3;
    below.horizontalScroll = 100000;
    QTest::newRow("scrolled down and far along") << below;
    MemoState dark = memoState(snippet, bodyStart + 20, bodyStart + 70);
    dark.dark = true;
    QTest::newRow("dark colours") << dark;
    QTest::newRow("right to left") << memoState(hebrew, 10, 40);
}

// The text area draws a line far wider than itself only where it is in
// view; what it paints must be what Qt's text area paints, pixel for pixel.
void ControlsTest::memoPaintsAsQtsTextArea()
{
    QFETCH(MemoState, state);
    QPlainTextEdit qt;
    TMemo ours;
    apply(qt, state);
    apply(ours, state);
    const QImage ourPicture = picture(ours), qtPicture = picture(qt);
    // Comes before the comparison, because a failing QCOMPARE leaves the function at once.
    keepIfDiffering(ourPicture, qtPicture);
    QCOMPARE(ourPicture, qtPicture);
}

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
