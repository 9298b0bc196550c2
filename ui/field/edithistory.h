#pragma once

#include <QString>

#include <vector>

// The undo and redo steps of a single-line edit, grouped as Qt's line edit
// groups them (as `QWidgetLineControl::addCommand` and `internalUndo` do in
// qtbase 6.4): characters typed one after another are one step, as are
// backspaces or deletes in a row; the removal of a selection starts a step
// that the typing, backspaces or deletes right after it join; a paste is a
// step of its own, whatever its length; any move of the caret and Select All
// end a step. Undo and redo end no step: an edit after an undo joins the step
// before the undone one unless a move or a paste came between, or the undone
// step began apart from it. Each step keeps the selection before and after
// it and its edits, each the text removed and inserted at a position, with
// characters typed, deleted or backspaced side by side folded into one edit:
// not a record per character, nor a copy of the whole text. A paste keeps
// only what its undo needs: the text it replaced and the length of what it
// put in, which stays in the text while the paste is done and is read back
// from there when it is undone.
class EditHistory {
public:
    enum class Kind { Typing, Backspace, Delete, Replacement, Paste };

    // The caret and the other end of the selection (the caret itself where
    // nothing is selected).
    struct Selection {
        int cursor = 0, anchor = 0;
    };
    struct Edit {
        int position = 0;
        QString removed, inserted;
    };
    struct Step {
        Kind kind;
        // The kind of the edits that follow on in the step: Replacement
        // while a selection's removal has had none yet.
        Kind runs;
        // Whether the step began apart from the one before it.
        bool separate;
        std::vector<Edit> edits;
        Selection before, after;
        // The state the step ends in (see state()).
        unsigned end = 0;
        // A paste's length, its inserted text held only while it is undone.
        qsizetype pasted = 0;
    };

    // Records an edit already made to the text.
    void record(Kind kind, const Edit &edit, Selection before, Selection after);
    // Makes the next edit start a step of its own.
    void separate() { m_separated = true; }
    void clear();

    // Names where the history stands: each edit recorded moves it on to a
    // state of its own, and an undo or a redo back to where it stood gives
    // the same state again; 0 with nothing done. What a modified flag
    // compares with, as `QWidgetLineControl::isModified` compares
    // `m_modifiedState` with `m_undoState` in qtbase 6.4.
    unsigned state() const { return m_done > 0 ? m_steps[m_done - 1].end : 0; }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The step to take back, now counted as undone, a paste's inserted text
    // read back from the text as it stands.
    const Step &undo(const QString &text);
    // The step to make again, now counted as done: a paste's inserted text
    // goes with it, no longer held here.
    Step redo();

private:
    bool joins(Kind kind, const Edit &edit) const;
    static Kind runsOf(Kind kind, const Edit &edit);
    static bool extends(Edit &last, const Edit &edit);

    std::vector<Step> m_steps;
    size_t m_done = 0;
    // Whether the next edit starts a step of its own, as after a move.
    bool m_separated = true;
    // The last state given out: states are never given twice, even after a
    // clear, so that a state kept from before names no other.
    unsigned m_lastState = 0;
};
