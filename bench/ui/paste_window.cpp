// The paste floor: a bare Qt Widgets window of the settings window's size
// that, on Ctrl+V, reads the CLIPBOARD's text as a field's paste does and
// drops it. Its title then gives the length read, so that a benchmark can
// tell whether the clipboard carried the whole text.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QWidget>

namespace {

class PasteWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->matches(QKeySequence::Paste))
            return QWidget::keyPressEvent(event);
        setWindowTitle(QString::number(QGuiApplication::clipboard()->text().size()));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    PasteWindow window;
    window.setWindowTitle(QStringLiteral("-1"));
    window.resize(313, 271);
    window.show();
    return application.exec();
}
