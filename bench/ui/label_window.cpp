// The start-up floor the program is held to: a Qt Widgets window of the
// settings window's size showing one label in the forms' font.
#include "tform.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFont(TForm::formFont());
    window.resize(313, 271);
    QLabel label(QStringLiteral("File to Open >>"), &window);
    label.move(24, 74);
    window.show();
    return application.exec();
}
