#include "tmemo.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>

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

void TMemo::selectWholeText()
{
    selectAll();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(selectedPlainText(), QClipboard::Selection);
}

void TMemo::applySize()
{
    QResizeEvent resize(size(), QSize());
    QCoreApplication::sendEvent(this, &resize);
}

void TMemo::appendLines(const QStringList &lines)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    bool intoFirstBlock = document()->isEmpty();
    cursor.beginEditBlock();
    for (const QString &line : lines) {
        if (!intoFirstBlock)
            cursor.insertBlock();
        cursor.insertText(line);
        cursor.block().layout()->setCacheEnabled(true);
        intoFirstBlock = false;
    }
    cursor.endEditBlock();
    setTextCursor(QTextCursor(document()->lastBlock()));
}

QMimeData *TMemo::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(selectedPlainText());
    return data;
}
