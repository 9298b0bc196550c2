#pragma once

#include <QString>
#include <Qt>

#include <functional>
#include <optional>

class QWidget;

// Whether a widget took a key's shortcut override and its press.
struct KeyOutcome {
    std::optional<bool> overridden, accepted;
};

// Keys as both harnesses press them: events sent straight to a widget.
namespace KeyEvents {
// The text an X11 key press carries, as the xcb platform gives it.
QString textOf(Qt::Key key, Qt::KeyboardModifiers modifiers);
// Presses and releases a key, as the window system would after offering it
// to the shortcuts; where instead does something, that stands for the press.
KeyOutcome press(QWidget &widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text,
    const std::function<bool()> &instead = {});
} // namespace KeyEvents
