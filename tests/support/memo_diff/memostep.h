#pragma once

#include "steptext.h"

#include <QStringList>
#include <Qt>

#include <vector>

// One thing done to both text areas: the output window's filling and its
// buttons, a key, typing, the mouse, the wheel or a resize. Clip sets what
// the clipboard holds for the steps after.
struct MemoStep {
    enum class Kind {
        // The text area emptied and given lines, as "Generate Code" does:
        // Lines takes the text's lines as they are, Generate the snippet
        // the generator makes around the text as its address.
        Lines,
        Generate,
        Type,
        Key,
        Click,
        DoubleClick,
        TripleClick,
        MiddleClick,
        Drag,
        Wheel,
        Resize,
        SelectAll,
        Copy,
        Clip
    };
    Kind kind = Kind::Key;
    StepText text;
    // Points and sizes, as the kind takes them: Click, DoubleClick,
    // TripleClick, MiddleClick at (a, b); Drag from (a, b) to (c, d); Wheel
    // at the viewport's middle, a eighths of a degree across and b down;
    // Resize to a by b.
    int a = 0, b = 0, c = 0, d = 0;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    bool operator==(const MemoStep &) const = default;
};
using MemoSteps = std::vector<MemoStep>;

// The lines a Lines or Generate step gives the text area.
QStringList linesOf(const MemoStep &step);
