#include "gen.h"

#include "Unit2.h"
#include "ansitext.h"
#include "popup_settings.h"
#include "popup_snippet.h"
#include "tapplication.h"

#include <QCloseEvent>

TForm1 *Form1 = nullptr;

namespace {

// Text crosses into the generator as 8-bit text in the program's code page,
// which is UTF-8 on every platform (Linux's locale; on Windows, the
// manifest's), so that every character typed reaches the snippet as typed
// whatever code page Windows itself is set to. The record's previous text
// gives its buffer to the new one.
void readAnsiText(std::string &out, const TEdit *edit) { assignAnsiText(out, edit->text()); }

} // namespace

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    setupUi(this);
    setFixedSize(size());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Edit1->setCursorPosition(0); // show the address from its start
    Button1->setFocus();
    onClick(Button1, &TForm1::Button1Click);
    onClick(Button2, &TForm1::Button2Click);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    event->accept();
    TApplication::instance()->terminate();
}

// "Generate Code"
void TForm1::Button1Click()
{
    PopupSettings &settings = popupSettings();
    Form2->clearText();
    readAnsiText(settings.url, Edit1);
    readAnsiText(settings.functionName, Edit4);
    checkFunctionName(settings.functionName);
    settings.toolbar = featureValue(CheckBox1->isChecked());
    settings.location = featureValue(CheckBox2->isChecked());
    settings.scrollbars = featureValue(CheckBox3->isChecked());
    settings.resizable = featureValue(CheckBox4->isChecked());
    settings.menubar = featureValue(CheckBox5->isChecked());
    settings.status = featureValue(CheckBox6->isChecked());
    settings.openOnLoad = CheckBox8->isChecked();
    buildBodyTag(settings);
    readAnsiText(settings.widthText, Edit3);
    readAnsiText(settings.heightText, Edit2);
    convertSizes(settings);
    settings.centerWindow = CheckBox7->isChecked();
    Form2->appendLines(generatePopupSnippet(settings));
    Form2->showInFront();
}

// "Quit"
void TForm1::Button2Click() { close(); }
