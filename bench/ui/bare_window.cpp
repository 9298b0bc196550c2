// The start-up floor: a bare Qt Widgets program with one empty window of the
// settings window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(313, 271);
    window.show();
    return application.exec();
}
