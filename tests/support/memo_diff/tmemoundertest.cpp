/*
 * Adapts TMemo to the interface the harness drives, mostly by forwarding each call to the one
 * widget made in the constructor. Caret and selection pass through QTextCursor copies, while text,
 * appending and "Select All" use TMemo's own calls.
 */
#include "tmemoundertest.h"

#include "tmemo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextDocument>

// Set up as the output window's form sets up its text area.
TMemoUnderTest::TMemoUnderTest(QWidget *parent)
    : m_memo(new TMemo(parent))
{
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaks fall between words only, so a long address without blanks is not split.
    m_memo->setWordWrapMode(QTextOption::WordWrap);
    m_memo->setTabChangesFocus(true);
}

// Does not delete the memo, which the adapter holds by plain pointer.
TMemoUnderTest::~TMemoUnderTest() = default;

QWidget &TMemoUnderTest::widget() { return *m_memo; }

QWidget &TMemoUnderTest::viewport() { return *m_memo->viewport(); }

QScrollBar &TMemoUnderTest::scrollBar(Qt::Orientation orientation)
{
    return *(orientation == Qt::Horizontal ? m_memo->horizontalScrollBar() : m_memo->verticalScrollBar());
}

QString TMemoUnderTest::text() const { return m_memo->wholePlainText(); }

int TMemoUnderTest::position() const { return m_memo->textCursor().position(); }

int TMemoUnderTest::anchor() const { return m_memo->textCursor().anchor(); }

void TMemoUnderTest::select(int anchor, int position)
{
    QTextCursor cursor = m_memo->textCursor();
    // Moves anchor and caret together; the next call then moves the caret alone. select(8, 3) thus
    // keeps the anchor at 8 with the caret before it.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    // textCursor() gave a copy, so nothing changes in the widget until it is set back.
    m_memo->setTextCursor(cursor);
}

// As the output window empties its text area before a snippet.
void TMemoUnderTest::clear()
{
    m_memo->clear();
    m_memo->document()->setModified(false);
}

void TMemoUnderTest::appendLines(const QStringList &lines) { m_memo->appendLines(lines); }

void TMemoUnderTest::selectAll()
{
    m_memo->setFocus();
    m_memo->selectWholeText();
}

void TMemoUnderTest::copy()
{
    const bool hasSelection = m_memo->textCursor().hasSelection();
    // Without a selection the whole text is copied.
    QGuiApplication::clipboard()->setText(hasSelection ? m_memo->selectedPlainText() : m_memo->wholePlainText());
}

std::unique_ptr<MemoUnderTest> memoUnderTest(QWidget *parent) { return std::make_unique<TMemoUnderTest>(parent); }
