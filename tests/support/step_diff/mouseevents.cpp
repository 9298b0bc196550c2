/*
 * Builds mouse events and sends them synchronously to a widget; clicks, double-clicks and drags
 * are fixed sequences of send, each ending with a release that leaves no button held.
 */
#include "mouseevents.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

void MouseEvents::send(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers)
{
    // button is the one that changed, buttons those held after the event, hence NoButton in the
    // latter on a release.
    QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, buttons, modifiers);
    QCoreApplication::sendEvent(&widget, &event);
}

void MouseEvents::click(QWidget &widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    send(widget, QEvent::MouseButtonPress, at, button, button, modifiers);
    send(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
}

void MouseEvents::doubleClick(QWidget &widget, QPoint at)
{
    // The double-click event replaces the second press, so a whole click has to come before it.
    click(widget, at, Qt::LeftButton);
    send(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void MouseEvents::drag(QWidget &widget, QPoint from, QPoint to)
{
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move changes no button, but the left one stays held. From 10,10 to 30,20 it passes 20,15.
    send(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
