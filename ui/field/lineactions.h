#pragma once

#include "changenotice.h"

#include <QClipboard>

class LineControl;

namespace LineKeyBindings {
enum class Action : int;
}

// The actions the address field's keys are bound to, taken on its line
// control, and what each did.

// What an action did, for the edit to tell of it.
struct LineActionOutcome {
    enum class Effect {
        // No action is bound to the key: it types its text, if any.
        NotTaken,
        // Taken, with nothing to tell.
        Nothing,
        // Taken, and the line is drawn anew, as after a direction key.
        Repaint,
        // Taken, and the change is told against the state before it.
        Change,
    };

    Effect effect = Effect::NotTaken;
    StateBeforeChange before{};
    ChangeNotice notice{};
    // Whether the maximum length cut what the action put in short.
    bool rejected = false;
};

// Takes the actions the keys of a single-line edit are bound to on its line
// control, as `QWidgetLineControl::processKeyEvent` does in qtbase 6.4 once it
// knows a key's action, and the edits the edit's own slots make that keys
// make too. Each gives what the edit tells of it: the edit turns events into
// actions, tells of what they did and paints.
class LineActions {
public:
    using Outcome = LineActionOutcome;

    explicit LineActions(LineControl &control)
        : m_control(control)
    {
    }

    // The action a key is bound to; Paste reads the clipboard of the mode.
    Outcome take(LineKeyBindings::Action action, QClipboard::Mode pasteMode);

    Outcome selectAll();
    void copy(QClipboard::Mode mode) const;
    Outcome cut();
    Outcome paste(QClipboard::Mode mode);
    Outcome backspace();
    Outcome del();
    Outcome undo();
    Outcome redo();

private:
    Outcome takeCommitted(LineKeyBindings::Action action, bool leftToRight, QClipboard::Mode pasteMode);
    StateBeforeChange preeditCleared() const;
    Outcome move(LineKeyBindings::Action action, bool leftToRight);
    Outcome edit(LineKeyBindings::Action action, QClipboard::Mode pasteMode);
    Outcome deleteAndCopy(int start, int length);

    LineControl &m_control;
};
