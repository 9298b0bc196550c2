#pragma once

#include "tapplication.h"
#include "tform.h"
#include "ui_Unit2.h"

#include <string>
#include <vector>

// The output window: shows the generated snippet for selecting and copying.
class TForm2 : public TForm, private Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // Used by the settings window during "Generate Code", in this order,
    // followed by showInFront(). The lines are consumed: each is released as
    // soon as the text area holds it.
    void clearText();
    void appendLines(std::vector<std::string> &&lines);

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
};

extern TLazyForm<TForm2> Form2;
