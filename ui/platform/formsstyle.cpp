#include "formsstyle.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QStyleFactory>

FormsStyle::FormsStyle(QObject *parent)
    : QObject(parent)
{
}

// Windows 11 has Qt pick its windows11 style, which draws its check marks
// from a font that only Windows 11 has, turns a scroll area's viewport
// transparent and fills its own colours over the forms'; the windowsvista
// style of Windows 10 swaps in the light palette when the system is dark.
// Fusion draws every mark itself, keeps the colours the forms set, follows
// the system's scheme and draws the forms as on Linux, on Windows 10 and 11
// alike.
void FormsStyle::install(QApplication *application)
{
#ifdef Q_OS_WIN
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    keepBoxesOnTheApplicationPalette();
    application->installEventFilter(new FormsStyle(application));
#else
    (void)application;
#endif
}

// Qt sets the theme's palettes of each class again after the application's
// palette changes (QApplicationPrivate::handlePaletteChanged): the boxes
// leave it once that is done.
bool FormsStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange && watched == QCoreApplication::instance())
        QMetaObject::invokeMethod(this, &FormsStyle::keepBoxesOnTheApplicationPalette, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// In dark mode Qt's Windows theme gives check boxes a palette of their own
// whose base is the accent colour, for its windows11 style, which fills only
// a checked box with it; Fusion fills every box with its base, so that every
// box, checked or not, would look checked.
void FormsStyle::keepBoxesOnTheApplicationPalette()
{
    const QPalette palette = QApplication::palette();
    if (QApplication::palette("QCheckBox") != palette)
        QApplication::setPalette(palette, "QCheckBox");
}
