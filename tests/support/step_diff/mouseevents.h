#pragma once

#include <QEvent>
#include <QPoint>
#include <Qt>

class QWidget;

// The mouse as both harnesses press it: events sent straight to a widget,
// at a point in its own coordinates.
namespace MouseEvents {
void send(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
    Qt::KeyboardModifiers modifiers = {});
void click(QWidget &widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {});
// A click, then the second press as a double-click and its release.
void doubleClick(QWidget &widget, QPoint at);
// The left button pressed at one point, moved by way of the middle to the
// other and released there.
void drag(QWidget &widget, QPoint from, QPoint to);
} // namespace MouseEvents
