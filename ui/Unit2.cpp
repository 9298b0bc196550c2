#include "Unit2.h"

#include <QClipboard>
#include <QGuiApplication>

TLazyForm<TForm2> Form2;

TForm2::TForm2(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    // Laid out now, the text area lays out the first snippet once rather than
    // again when the window first shows.
    settleLayout();
    onClick(Button1, &TForm2::Button1Click);
    onClick(Button2, &TForm2::Button2Click);
    onClick(Button3, &TForm2::Button3Click);
}

void TForm2::clearText()
{
    Memo1->clear();
    Memo1->document()->setModified(false);
}

void TForm2::appendLines(std::vector<std::string> &&lines)
{
    QStringList text;
    text.reserve(static_cast<qsizetype>(lines.size()));
    for (std::string &line : lines) {
        text.append(QString::fromUtf8(line)); // the program's code page, as gen.cpp writes it
        std::string().swap(line);
    }
    lines.clear();
    Memo1->appendLines(std::move(text));
}

// "Select All"
void TForm2::Button1Click()
{
    Memo1->setFocus();
    Memo1->selectWholeText();
}

// "Copy": the selection, or the whole text when nothing is selected.
void TForm2::Button2Click()
{
    const bool hasSelection = Memo1->textCursor().hasSelection();
    QGuiApplication::clipboard()->setText(hasSelection ? Memo1->selectedPlainText() : Memo1->wholePlainText());
}

// "Close": hides the window; its text stays until the next run.
void TForm2::Button3Click() { close(); }
