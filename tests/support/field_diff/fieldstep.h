#pragma once

#include "steptext.h"

#include <Qt>

#include <vector>

// One thing done to both fields: a call of the line edit's interface, a key,
// typing, the mouse, an input method's event or a drop. Clip and Primary set
// what the clipboard and the X11 primary selection hold for the steps after.
struct FieldStep {
    enum class Kind {
        SetText,
        Insert,
        Type,
        Key,
        Caret,
        Select,
        Clip,
        Primary,
        Click,
        DoubleClick,
        MiddleClick,
        Drag,
        Commit,
        Preedit,
        ImSelect,
        Drop
    };
    Kind kind = Kind::Key;
    StepText text;
    // Positions, lengths or x coordinates, as the kind takes them:
    // Caret a; Select a b (start, length); Click, DoubleClick, MiddleClick a;
    // Drag from a to b, c pixels below; Commit replaces b characters at a;
    // Preedit has its caret at a and replaces c characters at b; ImSelect a b
    // (start, length); Drop a.
    int a = 0, b = 0, c = 0;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const FieldStep &) const = default;
};
using FieldSteps = std::vector<FieldStep>;
