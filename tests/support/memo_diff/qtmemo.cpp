#include "qtmemo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

// Qt's text area as it is; only its selection's mime data, which Qt offers
// to the primary selection itself, is reached from outside.
class QtMemo::Edit : public QPlainTextEdit {
public:
    using QPlainTextEdit::createMimeDataFromSelection;
    using QPlainTextEdit::QPlainTextEdit;
};

// Set up as the output window's form sets up its text area.
QtMemo::QtMemo(QWidget *parent)
    : m_edit(new Edit(parent))
{
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setWordWrapMode(QTextOption::WordWrap);
    m_edit->setTabChangesFocus(true);
}

QtMemo::~QtMemo() = default;

QWidget &QtMemo::widget() { return *m_edit; }

QWidget &QtMemo::viewport() { return *m_edit->viewport(); }

QScrollBar &QtMemo::scrollBar(Qt::Orientation orientation)
{
    return *(orientation == Qt::Horizontal ? m_edit->horizontalScrollBar() : m_edit->verticalScrollBar());
}

// The text as the document holds it, with line breaks for the breaks
// between paragraphs and within them.
QString QtMemo::text() const
{
    QString text = m_edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

int QtMemo::position() const { return m_edit->textCursor().position(); }

int QtMemo::anchor() const { return m_edit->textCursor().anchor(); }

void QtMemo::select(int anchor, int position)
{
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

void QtMemo::clear() { m_edit->clear(); }

// Each line appended as a new last paragraph, an empty one too (Qt's own
// appendPlainText appends nothing to an empty document), the caret then at
// the start of the new last line. The lines of one call are one step of the
// undo history, as the output window takes back a whole snippet at once.
// Each paragraph keeps its shaped text, so that the reference repaints a
// long line without shaping it again.
void QtMemo::appendLines(const QStringList &lines)
{
    QTextDocument *document = m_edit->document();
    bool first = true, intoFirstBlock = document->isEmpty();
    for (const QString &line : lines) {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        if (first)
            cursor.beginEditBlock();
        else
            cursor.joinPreviousEditBlock();
        if (!intoFirstBlock)
            cursor.insertBlock();
        cursor.insertText(line);
        cursor.endEditBlock();
        first = intoFirstBlock = false;
        cursor.block().layout()->setCacheEnabled(true);
        m_edit->setTextCursor(QTextCursor(cursor.block()));
    }
}

// As the output window's "Select All", with the selection offered to the
// primary selection as Qt offers one made by hand
// (QWidgetTextControlPrivate::setClipboardSelection).
void QtMemo::selectAll()
{
    m_edit->setFocus();
    m_edit->selectAll();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && m_edit->textCursor().hasSelection())
        clipboard->setMimeData(m_edit->createMimeDataFromSelection(), QClipboard::Selection);
}

// As the output window's "Copy": the selection as Qt's copy gives its plain
// text, or the whole text.
void QtMemo::copy()
{
    const QTextCursor cursor = m_edit->textCursor();
    QGuiApplication::clipboard()->setText(
        cursor.hasSelection() ? cursor.selection().toPlainText() : m_edit->toPlainText());
}
