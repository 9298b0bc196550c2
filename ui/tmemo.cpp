/*
 * A text area that turns Qt's paragraph separators into newlines in whatever text it hands out,
 * copies included.
 */
#include "tmemo.h"

#include <QMimeData>
#include <QTextBlock>

namespace {

// Qt keeps line breaks as paragraph separators inside a document.
QString withLineBreaks(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString TMemo::selectedPlainText() const { return withLineBreaks(textCursor().selectedText()); }

QString TMemo::wholePlainText() const { return withLineBreaks(document()->toRawText()); }

void TMemo::appendLine(const QString &line)
{
    appendPlainText(line);
    // A cursor made from a block stands at the block's start; setting it also drops any selection.
    QTextCursor caret(document()->lastBlock());
    setTextCursor(caret);
}

QMimeData *TMemo::createMimeDataFromSelection() const
{
    // Ownership passes to the caller.
    auto *data = new QMimeData;
    data->setText(selectedPlainText());
    return data;
}
