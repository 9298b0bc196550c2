#include "tform.h"

#include "tapplication.h"
#include "waylandtoplevel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setFont(formFont());
}

namespace {

// Registers the fonts the program carries as resources, once: the Windows
// build carries the forms' font, which Windows lacks; elsewhere there are
// none and the system's own is used.
void addCarriedFonts()
{
    static const bool added = [] {
        const QDir fonts(QStringLiteral(":/velmora/fonts"));
        for (const QString &name : fonts.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(name));
        return true;
    }();
    (void)added;
}

} // namespace

QFont TForm::formFont()
{
    addCarriedFonts();
    // Narrow enough that every caption fits the layout's fixed control sizes.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(10);
#ifdef Q_OS_WIN
    // Hinted, Windows rounds each glyph's advance to whole pixels, which
    // widens a 10 px caption past its box; hinted vertically only, as on
    // Linux, the advances stay the font's own.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}

void TForm::setVisible(bool visible)
{
    if (visible && !m_placed) {
        centreOnDesktop();
        m_placed = true;
        watchWindowState();
    }
    QWidget::setVisible(visible);
}

void TForm::watchWindowState()
{
    create(); // the platform window exists from here on
    connect(windowHandle(), &QWindow::windowStateChanged, this, &TForm::refuseMaximize);
}

// A maximise request reaches here from the desktop, or from a title bar that
// Qt draws itself (on Wayland) right after Qt has passed it on: withdraw it
// there and go back to the normal state. The fixed size never changes.
void TForm::refuseMaximize(Qt::WindowState state)
{
    if (state != Qt::WindowMaximized || minimumSize() != maximumSize())
        return;
    QWindow *window = windowHandle();
    WaylandToplevel::withdrawMaximizeRequest(window);
    window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
}

void TForm::showInFront()
{
    show();
    raise();
}

void TForm::centreOnDesktop()
{
    const QRect desktop = screen()->geometry();
    move(desktop.x() + desktop.width() / 2 - width() / 2, desktop.y() + desktop.height() / 2 - height() / 2);
}

void TForm::connectClick(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this,
        [handler = std::move(handler)] { TApplication::instance()->dispatch(handler); });
}

// Qt delivers each widget's first move and resize when it first shows; they
// are delivered here instead, once the layouts have placed everything.
void TForm::settleLayout()
{
    ensurePolished();
    if (layout())
        layout()->activate();
    QList<QWidget *> widgets = findChildren<QWidget *>();
    widgets.prepend(this);
    for (QWidget *widget : std::as_const(widgets)) {
        if (widget->testAttribute(Qt::WA_PendingMoveEvent)) {
            QMoveEvent move(widget->pos(), widget->pos());
            QCoreApplication::sendEvent(widget, &move);
            widget->setAttribute(Qt::WA_PendingMoveEvent, false);
        }
        if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
            QResizeEvent resize(widget->size(), QSize());
            QCoreApplication::sendEvent(widget, &resize);
            widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
    }
}
