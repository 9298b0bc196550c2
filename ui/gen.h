#pragma once

#include "tform.h"
#include "ui_gen.h"

class QCloseEvent;

// The settings window, the program's main window.
class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Button1Click();
    void Button2Click();
};

extern TForm1 *Form1;
