/*
 * Makes up the key events a window system would send and delivers them synchronously to a widget.
 * textOf gives the text for a key, and press sends shortcut override, press and release in that
 * order, noting whether the first two were accepted.
 */
#include "keyevents.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

QString KeyEvents::textOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Control is tested before Shift, so Ctrl+C and Ctrl+Shift+C both give character 3.
        if (modifiers & Qt::ControlModifier)
            return QString(QChar(key - Qt::Key_A + 1));
        // Qt's letter keys have the codes of the capitals, so Shift uses the key as it is.
        return QString(QChar(modifiers & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a'));
    }
    switch (key) {
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return {};
    }
}

KeyOutcome KeyEvents::press(QWidget &widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text,
    const std::function<bool()> &instead)
{
    KeyOutcome outcome;
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    // Events start out accepted; without this, an override nobody handled would count as taken.
    override.ignore();
    QCoreApplication::sendEvent(&widget, &override);
    outcome.overridden = override.isAccepted();
    // An empty function is not called, and one returning false lets the real press go ahead.
    if (instead && instead()) {
        outcome.accepted = true;
    } else {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&widget, &press);
        outcome.accepted = press.isAccepted();
    }
    // The key's release follows whatever stood for its press: it restarts
    // the caret's blink.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &release);
    return outcome;
}
